// The main screen's layout: top band with counters and stage labels, bottom band with the buttons.
#include "scenes/main_screen.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "art/skeleton_graphic.h"
#include "battlefield/gameplay_controller.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/handling_prefabs.h"
#include "scenes/panels.h"
#include "scenes/scene_kit.h"
#include "ui/breathing_button.h"
#include "ui/drone_panel.h"
#include "ui/locked_button_look.h"
#include "ui/notice_ui.h"
#include "ui/scale_button.h"
#include "ui/setting_panel.h"
#include "ui/ui_controller.h"

namespace MainScreen {

namespace {

// Builds the main canvas and gives the UI controller pointers to the widgets it works with. Build
// creates the controller, fills in the shared material and prefabs, then makes the top band, the
// bottom band, the battle feedback, the hint hand, the drone and the test buttons. Small helpers
// produce the repeated parts, such as round buttons, icons, badges, timers and lock plates. Much
// of what appears only at times is built at once and switched off, so showing it later means
// switching an object on. Within one parent, later children lie over earlier ones, so the order of
// creation is also the drawing order.
constexpr float kBandHeight = 300;
constexpr float kSmallButton = 100;
// Measured from the band's centre, so with a height of 300 the band runs from -150 to 150. The
// side row reaches past it on purpose of its size: a button 110 high centred at -115 ends at -170.
constexpr float kTopRowY = 95, kStageRowY = 0, kWaveRowY = -62, kSideRowY = -115;  // inside the top band
const Color kButtonColor{0.36f, 0.62f, 0.25f, 1};
const Color kBoosterColor{0.95f, 0.55f, 0.2f, 1};
const Color kBadgeColor{0.85f, 0.15f, 0.15f, 1};
const Color kShade{0, 0, 0, 0.35f};
const Color kSettingColor{0.5f, 0.5f, 0.55f, 1};
constexpr int kDroneSortingOrder = 6;  // slot canvases 2, plant labels 5, health bars 7, main screen 10

const Material& GreyMaterial() {
  // One shared instance that lives until the program ends, because the scale buttons, the
  // controller and the locked looks all hold its address.
  static const Material grey{"MtGrey2", true};
  return grey;
}

// A band across the canvas, anchored to its top (1) or bottom (0) edge.
GameObject* Band(GameObject* canvas, const std::string& name, float edge) {
  RectTransform* band = RectTransform::Create(name, canvas);
  // The two anchors span the canvas from side to side, so a size delta of 0 in x means full width,
  // while y is the plain height. The pivot lies on the same edge as the anchors: the top band
  // hangs down from its edge and the bottom band rises from its own, both inside the canvas.
  band->SetAnchors({0, edge}, {1, edge});
  band->SetPivot({0.5f, edge});
  band->SetSizeDelta({0, kBandHeight});
  band->SetAnchoredPosition({0, 0});
  return &band->gameObject();
}

// The caption is not passed to PushButton but added as a small label 30 units below the centre,
// which leaves the upper part free for an icon. With an empty caption no label is made, and the
// caller may add one it can keep a pointer to.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 at,
                    Vector2 size, Color color) {
  Button* button = SceneKit::PushButton(parent, name, "", at, size, color);
  // Relies on PushButton having put an Image on the button; the pointer is used unchecked.
  button->gameObject().GetComponent<Image>()->cornerRadius = 24;
  button->gameObject().AddComponent<ScaleButton>()->MtGrey = &GreyMaterial();
  if (!caption.empty())
    SceneKit::Label(&button->gameObject(), "Caption", caption, 24, {0, -30}, {size.x, 30});
  return button;
}

// The button's picture, above its caption when it has one.
Image* ButtonIcon(Button* button, const std::string& sprite, bool captioned = true) {
  // The icon is a square measured from the shorter side. On a button of 130 by 110 with a caption
  // it is 63.8 wide and raised by 13.2; on the settings button of 90 by 90, without a caption, it
  // is 64.8 wide and centred.
  const Vector2 size = RectTransform::Of(button->gameObject())->size();
  const float side = std::min(size.x, size.y) * (captioned ? 0.58f : 0.72f);
  Image* icon = SceneKit::Picture(&button->gameObject(), "Icon", sprite,
                                  {0, captioned ? size.y * 0.12f : 0.0f}, {side, side});
  icon->raycastTarget = false;
  return icon;
}

// A red count in the button's top-right corner; the holder is what shows or hides it.
void Badge(Button* button, GameObject*& holder, Text*& count) {
  // Both results go straight into the caller's pointers, here fields of the controller. The radius
  // of 22 is half of 44, which makes the dot a circle. Centred at (38, 40), it reaches a height of
  // 62 and so stands 7 units above a button 110 high.
  holder = GameObject::Create("GOTextQty", &button->gameObject());
  Image* dot = SceneKit::Picture(holder, "Dot", "", {38, 40}, {44, 44}, kBadgeColor);
  dot->cornerRadius = 22;
  dot->raycastTarget = false;
  count = SceneKit::Label(holder, "TxtQty", "0", 28, {38, 40}, {44, 44});
  holder->SetActive(false);
}

// The seconds left of a running booster, on a dark pill above its button, hidden until it runs. The pill
// is the label's holder: the double-gold, auto-merge and slow-down panels show and hide the holder.
Text* BoosterTimer(Button* button, const std::string& name) {
  GameObject* holder = &RectTransform::Create(name + "Holder", &button->gameObject())->gameObject();
  // At 78 above the button's centre, a pill 40 high covers 58 to 98 and stays 3 units clear of a
  // button whose top is at 55.
  holder->GetComponent<RectTransform>()->SetAnchoredPosition({0, 78});
  Image* pill = SceneKit::Picture(holder, "Pill", "", {0, 0}, {120, 40}, Color{0, 0, 0, 0.55f});
  pill->cornerRadius = 20;
  pill->raycastTarget = false;
  Text* label = SceneKit::Label(holder, name, "", 26, {0, 0}, {120, 40});
  holder->SetActive(false);
  // Only the label is returned; a caller that needs the pill reaches it as the label's parent.
  return label;
}

// The badge without a number: a plain red circle near the top-right corner. It starts hidden and
// is returned as an object, since showing and hiding is all it needs.
GameObject* Dot(Button* button, const std::string& name) {
  Image* dot = SceneKit::Picture(&button->gameObject(), name, "", {40, 40}, {28, 28}, kBadgeColor);
  dot->cornerRadius = 14;
  dot->raycastTarget = false;
  dot->gameObject().SetActive(false);
  return &dot->gameObject();
}

// A soft halo behind a booster button while it breathes; built before the button so it draws under it.
GameObject* Glow(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
  // Larger than the button by 36 each way, so 18 units show on every side: 166 by 146 behind a
  // button of 130 by 110. It is a sibling of the button and not a child, because a child would be
  // drawn over the button's face.
  Image* glow =
      SceneKit::Picture(parent, name, "", at, size + Vector2{36, 36}, Color{1, 0.93f, 0.45f, 0.55f});
  glow->cornerRadius = 40;
  glow->raycastTarget = false;
  glow->gameObject().SetActive(false);
  return &glow->gameObject();
}

Animator* Breathing(Button* button) {
  auto* animator = button->gameObject().AddComponent<Animator>();
  // The states go in before BreathingButton is added, so the animator is complete whenever that
  // component first looks at it.
  BreathingButton::AddStates(*animator);
  button->gameObject().AddComponent<BreathingButton>();
  return animator;
}

// The hint hand: its fingertip is the holder's position, which slides from slot to slot.
void BuildHand(UIController* ui, GameObject* canvas) {
  RectTransform* holder = RectTransform::Create("TfHand", canvas);
  holder->SetSize({10, 10});
  // The offset places the picture's top-left corner at (-15, 10) from the holder, which brings the
  // fingertip near the holder's own position. Moving the hint therefore means moving the holder
  // alone; a change to the picture's size needs a new offset.
  Image* hand = SceneKit::Picture(&holder->gameObject(), "ImgHand", "hand", {45, -50}, {120, 120});
  hand->raycastTarget = false;
  ui->TfHand = &holder->transform();
  holder->gameObject().SetActive(false);
}

// A ribbon across the battlefield above the grid, hidden until the battlefield raises it.
GameObject* Banner(GameObject* canvas, const std::string& name, const std::string& text, Color face) {
  RectTransform* rect = RectTransform::Create(name, canvas);
  rect->SetSize({940, 170});
  // The canvas is 1920 high, so the top band ends at 660. A ribbon centred at 560 covers 475 to
  // 645, which is below the band and above the top row of slots, whose upper edge is at 360.
  rect->SetAnchoredPosition({0, 560});
  GameObject* banner = &rect->gameObject();
  // Three layers from back to front: a soft shadow set 12 lower, a rim at 60 percent of the face's
  // brightness, and the face. The face is 24 smaller and raised by 6, so the rim shows 12 units at
  // the sides, 6 at the top and 18 at the bottom, like a raised edge.
  for (auto [offset, size, color] :
       {std::tuple{Vector2{0, -12}, Vector2{940, 170}, Color{0, 0, 0, 0.25f}},
        std::tuple{Vector2{0, 0}, Vector2{940, 170}, Color{face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, 1}},
        std::tuple{Vector2{0, 6}, Vector2{916, 146}, face}}) {
    Image* layer = SceneKit::Picture(banner, "Ribbon", "", offset, size, color);
    layer->cornerRadius = 60;
    layer->raycastTarget = false;
  }
  SceneKit::Label(banner, "TxtBanner", text, 84, {0, 6}, {900, 120});
  banner->SetActive(false);
  return banner;
}

void BuildBattleFeedback(UIController* ui, GameObject* canvas) {
  // The three ribbons share one place, so if two were shown together the one made later would
  // cover the other.
  ui->AnimSuccess = Banner(canvas, "AnimSuccess", "WAVE CLEARED!", Color{0.36f, 0.72f, 0.24f, 1});
  ui->AnimDefeat = Banner(canvas, "AnimDefeat", "DEFEAT", Color{0.78f, 0.22f, 0.16f, 1});
  ui->AnimWarningBoss = Banner(canvas, "AnimWarningBoss", "BOSS INCOMING!", Color{0.55f, 0.16f, 0.5f, 1});
  RectTransform* cloud = RectTransform::Create("SkeCloud", canvas);
  // Anchored to all four corners with a size delta of 0, so the mist fills the canvas at any size.
  cloud->SetAnchors({0, 0}, {1, 1});
  cloud->SetSizeDelta({0, 0});
  Image* mist = cloud->gameObject().AddComponent<Image>();
  mist->color = Color{0.96f, 0.97f, 1, 0.94f};  // also keeps taps off the changing battlefield
  ui->SkeCloud = &cloud->gameObject();
  ui->SkeCloud->SetActive(false);
}

// The drone crossing the sky; a tap opens its offer.
void BuildDrone(UIController* ui, GameObject* canvas) {
  RectTransform* holder = RectTransform::Create("TfDrone", canvas);
  holder->SetSize({190, 150});
  // Over the field and its labels, under the zombies' health bars, which must stay readable.
  holder->gameObject().overrideSorting = true;
  holder->gameObject().sortingOrder = kDroneSortingOrder;
  Button* body = SceneKit::PushButton(&holder->gameObject(), "BtnDrone", "icon_drone", {0, 0}, {190, 150});
  // The panel is looked up at the tap and not now, because the scene builds the main screen before
  // the panels and the pointer is still null here.
  body->onClick.AddListener([ui] {
    if (ui->DronePanel) ui->DronePanel->OnOpen();
  });
  ui->TfDrone = &holder->transform();
  holder->gameObject().SetActive(false);
}

// A button's locked look: a padlock over its icon and a dark plate low on the button, hidden until the
// lock shows them. Built before the button's unlock label, which then sits on the plate.
GameObject* LockPlate(Button* button) {
  // Plate and padlock are measured from the button's height so that they do not cover each other
  // much. At a height of 110 the plate covers -50.6 to -2.2 and the padlock -1.1 to 49.5.
  const Vector2 size = RectTransform::Of(button->gameObject())->size();
  RectTransform* holder = RectTransform::Create("GOPadlock", &button->gameObject());
  holder->SetSize(size);
  Image* plate = SceneKit::Picture(&holder->gameObject(), "Plate", "", {0, -0.24f * size.y},
                                   {size.x - 8, 0.44f * size.y}, Color{0.14f, 0.1f, 0.09f, 0.82f});
  plate->cornerRadius = 14;
  plate->raycastTarget = false;
  const float side = 0.46f * size.y;
  SceneKit::Picture(&holder->gameObject(), "ImgPadlock", "icon_padlock", {0, 0.22f * size.y}, {side, side})
      ->raycastTarget = false;
  holder->gameObject().SetActive(false);
  return &holder->gameObject();
}

// The unlock text on the plate: bold, light, broken over two lines when it needs them.
Text* UnlockLabel(Button* button, const std::string& name, const std::string& text) {
  const Vector2 size = RectTransform::Of(button->gameObject())->size();
  // Same centre and height as the plate but 6 units narrower, which keeps the text 3 units inside
  // it on each side. The label is a child of the button and not of the plate's holder, so hiding
  // the padlock leaves the text alone.
  Text* label = SceneKit::Label(&button->gameObject(), name, text, 18, {0, -0.24f * size.y},
                                {size.x - 14, 0.44f * size.y});
  label->bold = true;
  label->wrap = true;
  return label;
}

LockedButtonLook* LockLook(UIController* ui, Button* button, GameObject* plate,
                           std::vector<Graphic*> greyed) {
  auto* look = button->gameObject().AddComponent<LockedButtonLook>();
  look->Btn = button;
  look->GOPadlock = plate;
  // Copies the controller's pointer as it is now, so MtGrey2 has to be set before any locked look
  // is made.
  look->Grey = ui->MtGrey2;
  look->Greyed = std::move(greyed);
  return look;
}

// A skeleton view drawn inside the canvas at `at`, `size` canvas units high.
SkeletonAnimation* CanvasFigure(GameObject* parent, const std::string& name, const char* asset, Vector2 at,
                                Vector2 size, const std::string& skin = "") {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetSize(size);
  rect->SetAnchoredPosition(at);
  auto* view = rect->gameObject().AddComponent<SkeletonAnimation>();
  view->skeletonDataAsset = Engine::Current().GetService<AnimationSystem>().LoadSkeleton(asset);
  view->initialSkinName = skin;
  view->startingAnimation = "idle";
  view->startingLoop = true;
  // Added last, when the skeleton, skin and starting animation of the view on the same object are
  // already filled in.
  rect->gameObject().AddComponent<SkeletonGraphic>();
  return view;
}

// Five stage nodes on a track, the fifth the boss; the bar fills up to the current node, the arrow and the
// wave count sit by it. The track starts at kTimelineLeft; node i sits where bar width i ends.
void BuildTimeline(UIController* ui, GameObject* top) {
  constexpr float kTimelineLeft = -390;
  const float y = kStageRowY;
  const float full = UIController::kTimelineWidths.back();
  // The track is centred between its start and the last node. It is 24 longer than the full bar,
  // so 12 units stick out at each end, and 4 units show above and below the bar, which is 36 high.
  Image* back =
      SceneKit::Picture(top, "TimelineBack", "timeline_back", {kTimelineLeft + full / 2, y}, {full + 24, 44});
  back->raycastTarget = false;
  RectTransform* bar = RectTransform::Create("ImgTimeline", top);
  // With the pivot on the left end, a new width moves only the right end, and the bar grows from
  // the start of the track. Its first width ends at node 0.
  bar->SetPivot({0, 0.5f});
  bar->SetAnchoredPosition({kTimelineLeft, y});
  bar->SetSize({UIController::kTimelineWidths[0], 36});
  ui->ImgTimeline = bar->gameObject().AddComponent<Image>();
  ui->ImgTimeline->sprite = "timeline_fill";
  ui->ImgTimeline->raycastTarget = false;

  for (size_t i = 0; i < 5; ++i) {
    const bool boss = i == 4;
    // Nodes and bar use the same widths, so a bar of width i ends at the centre of node i. The
    // table needs at least five entries, and the boss sits at the end of the track only as long as
    // entry 4 is the last.
    const Vector2 at{kTimelineLeft + UIController::kTimelineWidths[i], y};
    const float size = boss ? 110 : 76;
    SkeletonAnimation* node = CanvasFigure(top, "StageNode" + std::to_string(i), "animations/stage_node", at,
                                           {size, size}, boss ? "boss" : "passed");
    ui->SkeStagesTimeline[i] = node;
    GameObject* holder = &node->gameObject();
    if (boss) {
      // Only the boss node can be tapped. The button is invisible and as large as the node, and
      // the icon made after it lies over it, so the icon must let taps through.
      ui->BtnBossBattle =
          SceneKit::PushButton(holder, "BtnBossBattle", "", {0, 0}, {size, size}, Color::clear());
      ui->BtnBossBattle->onClick.AddListener([ui] { ui->gpc()->StartFightBoss(); });
      ui->ImgBossIcon = SceneKit::Picture(holder, "ImgBossIcon", "icon_boss_0", {0, 4}, {78, 78});
      ui->ImgBossIcon->raycastTarget = false;
      ui->SkeTextBossIcon =
          CanvasFigure(holder, "SkeTextBossIcon", "animations/boss_label", {0, -52}, {44, 44});
    }
    ui->TxtStagesTimeline[i] =
        SceneKit::Label(holder, "TxtStage", std::to_string(i + 1), 34, {0, 0}, {size, 40});
    // The boss node shows its icon instead; its label still places the arrow on the boss stage.
    if (boss) ui->TxtStagesTimeline[i]->gameObject().SetActive(false);
  }
  // The arrow starts 48 above the first node and the wave count below it, matching the bar's first
  // width. Their transforms are kept so that both can be moved along the track.
  Image* arrow = SceneKit::Picture(top, "TfArrowCurrentStage", "timeline_arrow",
                                   {kTimelineLeft + UIController::kTimelineWidths[0], y + 48}, {30, 24});
  arrow->raycastTarget = false;
  ui->TfArrowCurrentStage = &arrow->transform();
  GameObject* wave = &RectTransform::Create("TfWaveTimeline", top)->gameObject();
  wave->GetComponent<RectTransform>()->SetAnchoredPosition(
      {kTimelineLeft + UIController::kTimelineWidths[0], kWaveRowY});
  ui->TfWaveTimeline = &wave->transform();
  ui->TxtWave.Label = SceneKit::Label(wave, "TxtWave", "", 32, {0, 0}, {160, 42});
}

void BuildTop(UIController* ui, GameObject* top) {
  // Made first so that the icon and the number lie on it. The radius is half the height of 70,
  // which gives round ends.
  Image* goldBack = SceneKit::Picture(top, "GoldCounter", "", {-300, kTopRowY}, {300, 70}, kShade);
  goldBack->cornerRadius = 35;
  ui->TfIconGold =
      &SceneKit::Picture(top, "IconGold", ui->SrIconGold, {-420, kTopRowY}, {70, 70})->transform();
  ui->TxtGold = SceneKit::Label(top, "TxtGold", "0", 46, {-280, kTopRowY}, {220, 60});
  Image* gemBack = SceneKit::Picture(top, "GemCounter", "", {80, kTopRowY}, {260, 70}, kShade);
  gemBack->cornerRadius = 35;
  ui->TfIconGem = &SceneKit::Picture(top, "IconGem", ui->SrIconGem, {-20, kTopRowY}, {64, 64})->transform();
  ui->TxtGem = SceneKit::Label(top, "TxtGem", "0", 46, {100, kTopRowY}, {180, 60});

  ui->BtnSetting = RoundButton(top, "BtnSetting", "", {470, kTopRowY}, {90, 90}, kSettingColor);
  ButtonIcon(ui->BtnSetting, "icon_settings", false);
  ui->GOBtnSettingNotice = Dot(ui->BtnSetting, "GOBtnSettingNotice");
  // Tested at the tap for the same reason as the drone's panel: the settings panel is not built
  // yet.
  ui->BtnSetting->onClick.AddListener([ui] {
    if (ui->SettingPanel) ui->SettingPanel->OnOpen();
  });

  BuildTimeline(ui, top);

  Button* map =
      RoundButton(top, "BtnMap", "MAP", {-470, kStageRowY}, {kSmallButton, kSmallButton}, kButtonColor);
  ui->BtnMap = map;
  ButtonIcon(map, "icon_map");
  Button* freeGems =
      RoundButton(top, "BtnFreeGems", "FREE", {470, kStageRowY}, {kSmallButton, kSmallButton}, kButtonColor);
  ui->GOBtnFreeGems = &freeGems->gameObject();
  ButtonIcon(freeGems, "icon_free_gem");
  Image* adsIcon = SceneKit::Picture(&freeGems->gameObject(), "GOAdsIcon", "icon_ads", {-35, 35}, {36, 26});
  adsIcon->raycastTarget = false;
  ui->GOAdsIcon = &adsIcon->gameObject();
}

// Bottom, left to right: shop, angry, slow-down | quick-buy | fast generation, auto-merge, double-rich.
// Lab and missions sit at the sides of the top band. Locked buttons carry their unlock text on themselves.
void BuildBottom(UIController* ui, GameObject* bottom, GameObject* top) {
  // The row is given from the canvas centre, while the band's centre lies at -960 + 150 = -810.
  // Adding 810 converts it: a row at -800 would become 10 inside the band.
  const float y = kBottomRowY + 960 - kBandHeight / 2;  // children sit relative to the band's centre
  const Vector2 size{130, 110};
  const Vector2 side{110, 110};
  // On each side the buttons stand 140 apart, as in -465, -325 and -185. With a width of 130 that
  // leaves gaps of 10.
  auto at = [y](float x) { return Vector2{x, y}; };

  Button* quick = RoundButton(bottom, "BtnAddPlant", "", at(0), {kQuickBuyWidth, kQuickBuyHeight},
                              Color{0.98f, 0.78f, 0.2f, 1});
  ui->BtnAddPlant = quick;
  GameObject* q = &quick->gameObject();
  ui->ImgQuickBuyPlantIcon =
      SceneKit::Picture(q, "ImgQuickBuyPlantIcon", "icon_plant_0", {0, 25}, {110, 110});
  ui->ImgQuickBuyPlantIcon->raycastTarget = false;
  ui->TxtQuickBuyPlantLevel = SceneKit::Label(q, "TxtQuickBuyPlantLevel", "", 30, {-70, 60}, {60, 36});
  Image* coin = SceneKit::Picture(q, "IconCost", "icon_gold", {-60, -60}, {40, 40});
  coin->raycastTarget = false;
  ui->TxtQuickBuyPlantCost = SceneKit::Label(q, "TxtQuickBuyPlantCost", "", 38, {20, -60}, {150, 46});
  quick->onClick.AddListener([ui] { ui->OnAddPlant(); });
  // Gives a press a response even while the button is disabled, which onClick alone would not.
  quick->onPressedWhileDisabled.AddListener([ui] { ui->OnBuyPlantDisable(); });
  // Points at the plant from above its price, so the price stays readable under the hint.
  Image* hand = SceneKit::Picture(q, "GOHandTapQuickBuy", "hand", {55, 40}, {80, 80});
  hand->raycastTarget = false;
  ui->GOHandTapQuickBuy = &hand->gameObject();
  ui->GOHandTapQuickBuy->SetActive(false);

  Button* shop = RoundButton(bottom, "BtnShop", "SHOP", at(-465), size, kButtonColor);
  ui->BtnShop = shop;
  ButtonIcon(shop, "icon_shop");

  ui->BtnLab = RoundButton(top, "BtnLab", "", {-470, kSideRowY}, side, kButtonColor);
  Image* labIcon = ButtonIcon(ui->BtnLab, "icon_lab");
  // Made after the icon, so the padlock lies over it, and before the texts and the notice dot,
  // which stay on top.
  GameObject* labPlate = LockPlate(ui->BtnLab);
  ui->TxtBtnLab = UnlockLabel(ui->BtnLab, "TxtBtnLab", "LAB");
  ui->LockLab = LockLook(ui, ui->BtnLab, labPlate, {ui->BtnLab->gameObject().GetComponent<Image>(), labIcon});
  ui->TxtLabTime = SceneKit::Label(&ui->BtnLab->gameObject(), "TxtLabTime", "", 22, {0, -30}, {side.x, 30});
  // Starts hidden because it occupies the same lower part of the button as TxtBtnLab, and the two
  // would be printed over each other.
  ui->TxtLabTime->gameObject().SetActive(false);
  ui->GOBtnLabNotice = Dot(ui->BtnLab, "GOBtnLabNotice");

  ui->GOEffectAngryBtn = Glow(bottom, "GOEffectAngryBtn", at(-325), size);
  ui->BtnAngry = RoundButton(bottom, "BtnAngry", "ANGRY", at(-325), size, kBoosterColor);
  ui->AnimAngryBtn = Breathing(ui->BtnAngry);
  ButtonIcon(ui->BtnAngry, "icon_angry");
  Badge(ui->BtnAngry, ui->GOTextAngryQty, ui->TxtAngryBoostQty);
  // The angry timer shows and hides itself; its holder stays shown.
  ui->TxtAngryTime = BoosterTimer(ui->BtnAngry, "TxtAngryTime");
  ui->TxtAngryTime->gameObject().parent()->SetActive(true);
  ui->TxtAngryTime->gameObject().SetActive(false);
  Button* slowDown = RoundButton(bottom, "BtnSlowDown", "SLOW", at(-185), size, kBoosterColor);
  ui->BtnSlowDown = slowDown;
  ButtonIcon(slowDown, "icon_slow");
  Badge(slowDown, ui->GOTextSlowDownQty, ui->TxtSlowDownBoostQty);
  ui->TxtSlowDownTime = BoosterTimer(slowDown, "TxtSlowDownTime");

  ui->GOEffectFastGenBtn = Glow(bottom, "GOEffectFastGenBtn", at(185), size);
  // Made without a caption and without ButtonIcon, because the controller needs a separate pointer
  // to each picture and to the text.
  ui->BtnFastGen = RoundButton(bottom, "BtnFastGen", "", at(185), size, kBoosterColor);
  ui->AnimFastGenBtn = Breathing(ui->BtnFastGen);
  GameObject* fast = &ui->BtnFastGen->gameObject();
  ui->ImgBtnFastGen1 = fast->GetComponent<Image>();
  ui->imgBtnFastGen2 = SceneKit::Picture(fast, "ImgBtnFastGen2", "icon_fast_gen", {0, 12}, {60, 60});
  ui->SkeBtnFastGen1 =
      SceneKit::Picture(fast, "SkeBtnFastGen1", "", {0, 12}, {70, 70}, Color{1, 1, 1, 0.25f});
  ui->PrgFastGen = SceneKit::Picture(fast, "PrgFastGen", "", {0, -48}, {90, 10}, Color{0.3f, 0.9f, 1, 1});
  // As a filled image the progress strip keeps its size of 90 by 10 and shows only a fraction of
  // itself, from 0 to 1. It starts empty.
  ui->PrgFastGen->type = Image::Type::Filled;
  ui->PrgFastGen->SetFillAmount(0);
  // These pictures lie over the button's face and would otherwise catch the taps meant for it.
  for (Image* image : {ui->imgBtnFastGen2, ui->SkeBtnFastGen1, ui->PrgFastGen}) image->raycastTarget = false;
  ui->GOTextBtnFastGen =
      &SceneKit::Label(fast, "GOTextBtnFastGen", "FAST", 24, {0, -30}, {size.x, 30})->gameObject();
  // Comes after the pictures and the FAST text so that the locked look covers them. The badge is
  // made later still and stays visible above the plate.
  GameObject* fastPlate = LockPlate(ui->BtnFastGen);
  ui->TxtBtnFastGenUnlock = UnlockLabel(ui->BtnFastGen, "TxtBtnFastGenUnlock", "");
  // The design's grey material on its three graphics is set with the lock text; the look adds the rest.
  ui->LockFastGen = LockLook(ui, ui->BtnFastGen, fastPlate, {});
  Badge(ui->BtnFastGen, ui->GOTextFastGenQty, ui->TxtFastGenBoostQty);

  ui->BtnAutoMerge = RoundButton(bottom, "BtnAutoMerge", "", at(325), size, kBoosterColor);
  GameObject* merge = &ui->BtnAutoMerge->gameObject();
  ui->SkeBtnAutoMerge = SceneKit::Picture(merge, "SkeBtnAutoMerge", "icon_auto_merge", {0, 12}, {60, 60});
  ui->SkeBtnAutoMerge->raycastTarget = false;
  ui->GOTextBtnAutoMerge =
      &SceneKit::Label(merge, "GOTextBtnAutoMerge", "MERGE", 24, {0, -30}, {size.x, 30})->gameObject();
  // Same order as on the fast-generation button: pictures and caption first, then plate, unlock
  // text and badge.
  GameObject* mergePlate = LockPlate(ui->BtnAutoMerge);
  ui->TxtBtnAutoMergeUnlock = UnlockLabel(ui->BtnAutoMerge, "TxtBtnAutoMergeUnlock", "");
  ui->LockAutoMerge = LockLook(ui, ui->BtnAutoMerge, mergePlate, {merge->GetComponent<Image>()});
  Badge(ui->BtnAutoMerge, ui->GOTextAutoMergeQty, ui->TxtAutoMergeBoostQty);
  ui->TxtAutoMergeTime = BoosterTimer(ui->BtnAutoMerge, "TxtAutoMergeTime");

  ui->BtnDoubleRich = RoundButton(bottom, "BtnDoubleRich", "x2", at(465), size, kBoosterColor);
  ButtonIcon(ui->BtnDoubleRich, "icon_double_rich");
  Badge(ui->BtnDoubleRich, ui->GOTextDoubleRichQty, ui->TxtDoubleRichBoostQty);
  ui->TxtDoubleRichTime = BoosterTimer(ui->BtnDoubleRich, "TxtDoubleRichTime");

  ui->BtnMission = RoundButton(top, "BtnMission", "", {470, kSideRowY}, side, kButtonColor);
  GameObject* mission = &ui->BtnMission->gameObject();
  Image* missionIcon = ButtonIcon(ui->BtnMission, "icon_mission");
  // RoundButton does not return the caption it makes, so the text is made here to keep a pointer
  // to it. It shares the lower part of the button with the unlock text.
  ui->GOTextBtnMission =
      &SceneKit::Label(mission, "GOTextBtnMission", "QUESTS", 22, {0, -30}, {side.x, 30})->gameObject();
  GameObject* missionPlate = LockPlate(ui->BtnMission);
  ui->TxtBtnMissionUnlock = UnlockLabel(ui->BtnMission, "TxtBtnMissionUnlock", "");
  ui->LockMission = LockLook(ui, ui->BtnMission, missionPlate, {mission->GetComponent<Image>(), missionIcon});
  ui->GOBtnMissionNotice = Dot(ui->BtnMission, "GOBtnMissionNotice");
  // A locked missions button can thus still answer a press.
  ui->BtnMission->onPressedWhileDisabled.AddListener([ui] { ui->OnBtnMissionDisable(); });
}

// Shown only on listed test devices; mid-left, out of the way of the grid.
void BuildTestZone(UIController* ui, GameObject* canvas) {
  ui->GOTestZone = &RectTransform::Create("GOTestZone", canvas)->gameObject();
  struct Aid {
    const char* name;
    std::function<void()> press;
  };
  // The handlers ask the controller for the field, the store and the notice when pressed, so none
  // of these has to be reachable while the buttons are built.
  const Aid aids[] = {
      {"TestAddGem", [ui] { ui->TestAddGem(); }},
      {"TestAddGold1Hour", [ui] { ui->TestAddGold1Hour(); }},
      {"TestCompleteWave", [ui] { ui->gpc()->FinishTest(); }},
      {"TestAddGoldenPlant",
       [ui] {
         // AddPlant reports failure through its result, which is turned into a message here.
         if (!ui->gpc()->AddPlant(PlantShowUpType::Gold, ui->dm()->AutoLevelPlant(), false))
           ui->nu()->ShowNotice("Not enough space!");
       }},
      {"TestAddPlant", [ui] { ui->TestAddPlant(); }},
      {"TestResetText", [ui] { ui->TestResetText(); }},
  };
  float y = 420;
  for (const Aid& aid : aids) {
    Button* button =
        RoundButton(ui->GOTestZone, aid.name, "", {-470, y}, {120, 60}, Color{0.2f, 0.2f, 0.6f, 0.8f});
    // Skips the first four letters, so TestAddGem is shown as AddGem. A new entry must have a name
    // of at least four letters and should begin with Test.
    SceneKit::Label(&button->gameObject(), "Caption", aid.name + 4, 18, {0, 0}, {120, 60});
    button->onClick.AddListener(aid.press);
    // Buttons 60 high at steps of 70 leave gaps of 10. Six of them run from 420 down to 70, so y
    // is 0 after the loop and the two test texts land at 0 and -34.
    y -= 70;
  }
  ui->TxtTest1 = SceneKit::Label(ui->GOTestZone, "TxtTest1", "", 24, {-470, y}, {120, 30});
  ui->TxtTest2 = SceneKit::Label(ui->GOTestZone, "TxtTest2", "", 24, {-470, y - 34}, {120, 30});
  ui->GOTestZone->SetActive(false);
}

}  // namespace

// Returns the controller with its widgets set but its panels still to come; the scene passes it on
// to the panel builders.
UIController* Build() {
  ::Canvas* canvas = ::Canvas::Create("MainCanvas", 10);
  GameObject* root = &canvas->gameObject();
  auto* ui = root->AddComponent<UIController>();
  ui->MainCanvas = canvas;
  ui->ScreenScaler = root->GetComponent<CanvasScaler>();
  ui->PfSpawnItem = &HandlingPrefabs::PickUp();
  ui->PfTextGold = &PanelsScene::TextGoldPrefab();
  // Has to be set before BuildBottom, whose locked looks copy this pointer.
  ui->MtGrey2 = &GreyMaterial();
  GameObject* top = Band(root, "TopUI", 1);
  BuildTop(ui, top);
  GameObject* bottom = Band(root, "BottomUI", 0);
  ui->RtBottomUI = RectTransform::Of(*bottom);
  // Takes both bands, because the lab and missions buttons are made together with the bottom row
  // but belong to the top band.
  BuildBottom(ui, bottom, top);
  // Made after both bands, so the ribbons and the mist cover the buttons. The hand follows and
  // stays visible above them, while the drone uses a sorting order of its own and does not depend
  // on this sequence.
  BuildBattleFeedback(ui, root);
  BuildHand(ui, root);
  BuildDrone(ui, root);
  BuildTestZone(ui, root);
  return ui;
}

}  // namespace MainScreen
