// The pop-up layer: a dimmed backdrop and big rounded panels, all hidden until a panel opens.
#include "scenes/panels.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/panel_kit.h"
#include "scenes/reward_tree_panels.h"
#include "scenes/scene_kit.h"
#include "scenes/shop_map_panels.h"
#include "shell/loading_controller.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/drone_panel.h"
#include "ui/notice_ui.h"
#include "ui/panel_ui_controller.h"
#include "ui/reward_panel.h"
#include "ui/scale_button.h"
#include "ui/setting_panel.h"
#include "ui/text_gold.h"
#include "ui/toggle_button.h"
#include "ui/ui_controller.h"

namespace PanelsScene {

namespace {

constexpr int kPopUpSortingOrder = 50;     // above the main screen's canvas
constexpr int kLoadingSortingOrder = 100;  // above everything
constexpr Color kBackdrop{0, 0, 0, 0.6f};

using PanelKit::AmountRow;
using PanelKit::Caption;
using PanelKit::Chunky;
using PanelKit::CloseButton;
using PanelKit::GreyMaterial;
using PanelKit::Group;
using PanelKit::Icon;
using PanelKit::kGreen;
using PanelKit::kOrange;
using PanelKit::PanelShell;
using PanelKit::Rounded;
using PanelKit::Stretched;

// Shows the pattern the other builders follow: take a hidden shell, add the panel component to it,
// store the widgets in its fields, then wire the clicks. The listeners capture the raw panel
// pointer, which stays valid only as long as the panel's object, the parent of those buttons.
DronePanel* BuildDronePanel(GameObject* layer) {
  const Vector2 size{900, 1000};
  GameObject* object = PanelShell(layer, "Drone", size, "DRONE DELIVERY");
  auto* panel = object->AddComponent<DronePanel>();
  // Set on the four panels built here that carry a video button; the reward and setting panels
  // leave it alone.
  panel->IsVideoContainPanel = true;

  SceneKit::Picture(object, "ImgPlants", "icon_drone_plants", {0, 110}, {420, 320});
  Caption(object, "TxtOffer", "4 plants for your garden!", 48, {0, -120}, {800, 70});

  // The built-in label stays empty because it would sit in the middle. The gem (-95 to -25) and
  // the price (-20 to 100) are laid out side by side instead.
  panel->BtnGem = Chunky(object, "BtnGem", {-200, -330}, {340, 140}, kGreen, "", 56);
  Icon(&panel->BtnGem->gameObject(), "ImgGem", "icon_gem", {-60, 0}, {70, 70});
  // The price is printed from the panel's own constant, so a new price needs no change here.
  panel->TxtPrice = SceneKit::Label(&panel->BtnGem->gameObject(), "TxtPrice",
                                    std::to_string(DronePanel::kGemPrice), 60, {40, 0}, {120, 90});
  panel->BtnGem->onClick.AddListener([panel] { panel->OnBuyGem(); });

  panel->BtnVideo = Chunky(object, "BtnVideo", {200, -330}, {340, 140}, kOrange, "", 56);
  Icon(&panel->BtnVideo->gameObject(), "ImgVideo", "icon_video", {-80, 0}, {80, 70});
  SceneKit::Label(&panel->BtnVideo->gameObject(), "TxtFree", "FREE", 56, {40, 0}, {180, 90});
  panel->BtnVideo->onClick.AddListener([panel] { panel->OnBuyVideo(); });

  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// The button area of a result panel: the video offer above the plain claim, and the 3-2-1 between.
Animator* ClaimArea(GameObject* panel, ClaimRewardPanel* claim, float y, bool video) {
  // The buttons get a holder with an animator of their own, so their states run apart from the
  // pop-up animation on the panel's object.
  GameObject* area = &RectTransform::Create("ClaimArea", panel)->gameObject();
  auto* anim = area->AddComponent<Animator>();
  for (const char* state : {"IdleWatch", "IdleClaim", "ShowClaim"}) anim->AddState(state, 0.3f, true);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Without the video offer BtnWatch, TxtWatch and TxtClaimTime are not assigned here, so code
  // shared by the claim panels must not count on them.
  if (video) {
    claim->BtnWatch = Chunky(area, "BtnWatch", {0, y}, {480, 140}, kOrange, "", 56);
    Icon(&claim->BtnWatch->gameObject(), "ImgVideo", "icon_video", {-160, 0}, {80, 70});
    claim->TxtWatch =
        SceneKit::Label(&claim->BtnWatch->gameObject(), "TxtWatch", "GET x2", 56, {40, 0}, {320, 90});
    // The box spans x 250 to 350, just right of the watch button, which ends at 240.
    claim->TxtClaimTime = Caption(area, "TxtClaimTime", "", 56, {300, y}, {100, 90});
  }
  // With a video the claim button drops 160 below `y`, otherwise it takes `y` itself: the win
  // panel's -300 puts it at -460, the lose panel's -60 leaves it at -60. No click is wired here,
  // because each panel has its own handler.
  claim->BtnClaim = Chunky(area, "BtnClaim", {0, video ? y - 160 : y}, {380, 120}, kGreen, "CLAIM", 56);
  // Placed 110 below the claim button, so at -570 on the win panel. Its parent is the panel and
  // not the area, which keeps it out of the area's animation.
  claim->TxtCloseTime = Caption(panel, "TxtCloseTime", "", 40, {0, (video ? y - 160 : y) - 110}, {700, 60});
  claim->AnimShowBtnClaim = anim;
  return anim;
}

ClaimWinPanel* BuildWinPanel(GameObject* layer) {
  const Vector2 size{1000, 1400};
  GameObject* object = PanelShell(layer, "ClaimWin", size, "STAGE CLEAR!");
  auto* panel = object->AddComponent<ClaimWinPanel>();
  panel->IsVideoContainPanel = true;
  panel->AutoClose = true;  // the chapter-complete path closes only through it
  panel->TimeClose = 12;
  panel->TxtGold = AmountRow(object, "Gold", "icon_gold", {0, 440}, &panel->GOGold);
  // The holder of this row is not kept, unlike the gold row's, so the panel can reach only the
  // text.
  panel->TxtWater = AmountRow(object, "Water", "icon_water", {0, 310});

  // The key bar: the fill, the key count above it and the chapter's picture at its end.
  const float barY = 60, barLeft = -ClaimWinPanel::kKeyBarWidth / 2;
  panel->PrgKey = PanelKit::KeyBar(object, {0, barY}, ClaimWinPanel::kKeyBarWidth);
  panel->TxtKey = Caption(object, "TxtKey", "", 48, {0, barY + 190}, {300, 70});
  panel->GOKey = &SceneKit::Picture(object, "GOKey", "icon_key", {-220, barY + 190}, {80, 80})->gameObject();
  // The 900 is a fixed distance from the bar's left end and does not follow kKeyBarWidth; a new
  // bar width needs this offset looked at too.
  panel->ImgMapUnlock =
      SceneKit::Picture(object, "ImgMapUnlock", "icon_map", {barLeft + 900, barY + 90}, {90, 90});
  panel->SrMaps = {"icon_map", "icon_map", "icon_map", "icon_map"};
  // Set before the loop, which paints the boxes with it.
  panel->BoxColor = Color::FromRgb(0xC9813A);
  GameObject* markers = &RectTransform::Create("Milestones", object)->gameObject();
  // The holder's origin is the left end of the bar, so a marker's x is simply its distance along
  // the bar. The markers get no x of their own here; TfChapterProgress keeps them for later
  // placing.
  markers->GetComponent<RectTransform>()->SetAnchoredPosition({barLeft, barY});
  for (int i = 0; i < ClaimWinPanel::kMilestones; ++i) {
    const std::string n = std::to_string(i);
    RectTransform* marker = RectTransform::Create("Milestone" + n, markers);
    marker->SetSize({100, 100});
    // The progress, level and tick arrays are filled for every index, so each needs room for
    // kMilestones entries.
    panel->TfChapterProgress[static_cast<size_t>(i)] = marker;
    panel->TxtKeyLevel[static_cast<size_t>(i)] =
        Caption(&marker->gameObject(), "TxtKeyLevel", "", 40, {0, -60}, {100, 60});
    panel->GOTickKey[static_cast<size_t>(i)] =
        &Rounded(&marker->gameObject(), "GOTickKey", {0, 0}, {36, 36}, kGreen, 18)->gameObject();
    // The last milestone gets no box, so GOSkeBoxKey is filled only up to index kMilestones - 2,
    // and code that walks the milestones has to leave the last one out when it touches boxes.
    if (i >= ClaimWinPanel::kMilestones - 1) continue;
    Image* box = Rounded(&marker->gameObject(), "Box", {0, 90}, {84, 70}, panel->BoxColor, 14);
    auto* anim = box->gameObject().AddComponent<Animator>();
    anim->AddState("off", 1, true);
    anim->AddState("open", 0.5f, false);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    panel->GOSkeBoxKey[static_cast<size_t>(i)] = &box->gameObject();
  }
  // Must run before the listeners are added, since it creates both buttons. BtnWatch exists only
  // because the last argument is true.
  ClaimArea(object, panel, -300, true);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaimBtn(); });
  panel->BtnWatch->onClick.AddListener([panel] { panel->OnClaimX2(); });
  return panel;
}

ClaimLosePanel* BuildLosePanel(GameObject* layer) {
  const Vector2 size{1000, 1400};
  GameObject* object = PanelShell(layer, "ClaimLose", size, "STAGE FAILED");
  auto* panel = object->AddComponent<ClaimLosePanel>();
  panel->IsVideoContainPanel = true;
  panel->TimeClose = 12;
  panel->TxtStage = Caption(object, "TxtStage", "", 56, {0, 480}, {700, 80});
  Caption(object, "TxtBestLabel", "BEST DAMAGE", 40, {-220, 380}, {420, 60});
  panel->TxtBestTotalDamaqge = Caption(object, "TxtBest", "", 56, {-220, 320}, {420, 80});
  Caption(object, "TxtTotalLabel", "THIS STAGE", 40, {220, 380}, {420, 60});
  panel->TxtTotalDamaqge = Caption(object, "TxtTotal", "", 56, {220, 320}, {420, 80});
  // A holder left at the panel's centre, so its children use panel coordinates. Only the badge
  // hangs under it: the gold row and the claim button belong to the panel and are not affected
  // when this is hidden.
  panel->GOReward = &RectTransform::Create("GOReward", object)->gameObject();
  panel->SkeNewBest = &Rounded(panel->GOReward, "SkeNewBest", {0, 220}, {420, 90}, kOrange, 45)->gameObject();
  SceneKit::Label(panel->SkeNewBest, "Label", "NEW BEST!", 52, {0, 0}, {400, 80});
  auto* newBest = panel->SkeNewBest->AddComponent<Animator>();
  newBest->AddState("start_win", 0.6f, false);
  newBest->updateMode = AnimatorUpdateMode::UnscaledTime;
  panel->TxtGold = AmountRow(object, "Gold", "icon_gold", {0, 100});
  // No video offer here, so only BtnClaim is there to be wired.
  ClaimArea(object, panel, -60, false);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaimNotClose(); });

  // The fast-generation offer.
  panel->GOBoost = &RectTransform::Create("GOBoost", object)->gameObject();
  // Everything of the offer hangs under GOBoost, so hiding that one object removes the icon, the
  // count, the text and all three buttons.
  Icon(panel->GOBoost, "Icon", "icon_fast_gen", {-300, -300}, {120, 120});
  panel->TxtQty = Caption(panel->GOBoost, "TxtQty", "", 44, {-300, -390}, {160, 60});
  Caption(panel->GOBoost, "TxtOffer", "Faster plants?", 44, {80, -240}, {560, 60});
  // This button spans x -130 to 290 and so overlaps both the video button (-190 to 110) and the
  // gem button (180 to 380). It is an alternative to that pair, and the three objects are kept
  // apart so that the panel can show one or the other. All of them are active as built.
  Button* have = Chunky(panel->GOBoost, "BtnUse", {80, -340}, {420, 120}, kGreen, "USE", 52);
  have->onClick.AddListener([panel] { panel->OnWatch(); });
  panel->GOBHave = &have->gameObject();
  Button* watch = Chunky(panel->GOBoost, "BtnVideo", {-40, -340}, {300, 120}, kOrange, "FREE", 52);
  // The same handler as the USE button. It gets no argument, so OnWatch has to find out for itself
  // which of the two cases applies.
  watch->onClick.AddListener([panel] { panel->OnWatch(); });
  panel->GOBWatch = &watch->gameObject();
  Button* gem = Chunky(panel->GOBoost, "BtnGem", {280, -340}, {200, 120}, kGreen,
                       std::to_string(ClaimLosePanel::kGemPrice), 52);
  Icon(&gem->gameObject(), "ImgGem", "icon_gem", {-55, 0}, {56, 56});
  gem->onClick.AddListener([panel] { panel->OnGem(); });
  panel->GOBGem = &gem->gameObject();
  // A child of the panel and not of GOBoost, so the way out stays when the offer is hidden.
  Button* skip = Chunky(object, "BtnSkip", {0, -560}, {300, 100}, Color::FromRgb(0xB49A7A), "SKIP", 48);
  skip->onClick.AddListener([panel] { panel->OnClose(); });
  panel->GOBtnSkip = &skip->gameObject();
  return panel;
}

ClaimUnlockPlantPanel* BuildNewPlantPanel(GameObject* layer) {
  const Vector2 size{940, 1300};
  GameObject* object = PanelShell(layer, "ClaimUnlockPlant", size, "NEW PLANT!");
  auto* panel = object->AddComponent<ClaimUnlockPlantPanel>();
  panel->IsVideoContainPanel = true;
  panel->AutoClose = false;  // its own countdown starts after the set-up, or not at all for the first merge
  panel->TimeClose = 10;
  panel->SkePlant = SceneKit::Picture(object, "SkePlant", "icon_plant_0", {0, 270}, {340, 340});
  panel->SkePlant->raycastTarget = false;
  panel->TxtLevel = Caption(object, "TxtLevel", "", 60, {0, 60}, {600, 80});
  // The two rows share one line. The gold text starts at -200 - 100 = -300 and the gem icon at 230
  // - 188 = 42, which leaves about 340 units for the gold amount before the two touch.
  panel->TxtGold = AmountRow(object, "Gold", "icon_gold", {-200, -60});
  panel->TxtGem = AmountRow(object, "Gem", "icon_gem", {230, -60});
  // The video offer lands at -230, the claim button at -390 and the closing text at -500.
  ClaimArea(object, panel, -230, true);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaimBtn(); });
  panel->BtnWatch->onClick.AddListener([panel] { panel->OnClaimX2(); });
  return panel;
}

RewardPanel* BuildRewardPanel(GameObject* layer) {
  const Vector2 size{900, 1100};
  GameObject* object = PanelShell(layer, "Reward", size, "REWARD");
  auto* panel = object->AddComponent<RewardPanel>();
  // PanelShell does not hand back its title, so it is looked up by name. Renaming "TxtTitle" there
  // means renaming it here as well.
  panel->TxtTitle = object->transform().Find("TxtTitle")->gameObject().GetComponent<Text>();
  // The panel's own fields are passed by address and filled in as the rows are made. Five rows
  // from 300 in steps of 130 land at 300, 170, 40, -90 and -220, which leaves room for the claim
  // button at -400. A sixth would land at -350 and run into it.
  PanelKit::AmountRows(object,
                       {
                           {"Gem", "icon_gem", &panel->GOGem, &panel->TxtGem},
                           {"AB", "icon_angry", &panel->GOAB, &panel->TxtAB},
                           {"FG", "icon_fast_gen", &panel->GOFG, &panel->TxtFG},
                           {"DR", "icon_double_rich", &panel->GODR, &panel->TxtDR},
                           {"AM", "icon_auto_merge", &panel->GOAM, &panel->TxtAM},
                       },
                       300, 130);
  panel->BtnClaim = Chunky(object, "BtnClaim", {0, -400}, {380, 130}, kGreen, "CLAIM", 60);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaim(); });
  return panel;
}

// One switch row: its name on the left, the sliding switch on the right.
ToggleButton* SwitchRow(GameObject* panel, const std::string& name, const std::string& label, float y,
                        void (ToggleButton::*action)()) {
  // The name takes x -370 to 70 of the row and the switch 110 to 350, so the two do not meet.
  GameObject* row = Group(panel, name, {0, y}, {760, 120});
  Text* text = Caption(row, "TxtName", label, 56, {-150, 0}, {440, 90});
  text->alignment = TextAnchor::MiddleLeft;
  Button* button = SceneKit::PushButton(row, "BtnToggle", "", {230, 0}, {240, 110}, kGreen);
  // The button's own image doubles as the track, so the whole switch is the tap area. A corner of
  // 55, half its height, makes it a pill.
  Image* track = button->GetComponent<Image>();
  track->cornerRadius = 55;
  auto* toggle = button->gameObject().AddComponent<ToggleButton>();
  toggle->Track = track;
  RectTransform* knob = RectTransform::Create("Knob", &button->gameObject());
  // At 96 in a track 110 high the knob leaves 7 units above and below, and a corner of 48 makes it
  // round.
  knob->SetSize({96, 96});
  Image* knobImage = knob->gameObject().AddComponent<Image>();
  knobImage->color = Color::FromRgb(0xFFF4DC);
  knobImage->cornerRadius = 48;
  // The knob covers part of the button; with this on, a tap on it could miss the button
  // underneath.
  knobImage->raycastTarget = false;
  toggle->Knob = knob;
  toggle->TxtState = SceneKit::Label(&button->gameObject(), "TxtState", "", 36, {0, 0}, {100, 60});
  toggle->TxtState->raycastTarget = false;
  auto* anim = button->gameObject().AddComponent<Animator>();
  for (const char* state : {"ToggleOnIdle", "ToggleOffIdle", "ToggleOn", "ToggleOff"}) {
    anim->AddState(state, 0.2f, false);
    // Trigger and state share one name, so firing "ToggleOn" plays the state "ToggleOn". A state
    // added to the list gets its trigger along with it.
    anim->MapTrigger(state, state);
  }
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  toggle->Anim = anim;
  // Added by hand because the switch comes from PushButton and not from Chunky, which would have
  // done it.
  button->gameObject().AddComponent<ScaleButton>()->MtGrey = &GreyMaterial();
  // `action` is a pointer to a ToggleButton method, which lets one builder serve sound, music and
  // vibration. OnToggle runs first, so the row's own action finds the switch as OnToggle left it;
  // swapping the two would change what it sees.
  button->onClick.AddListener([toggle, action] {
    toggle->OnToggle();
    (toggle->*action)();
  });
  return toggle;
}

SettingPanel* BuildSettingPanel(GameObject* layer) {
  const Vector2 size{900, 1300};
  GameObject* object = PanelShell(layer, "Setting", size, "SETTINGS");
  auto* panel = object->AddComponent<SettingPanel>();
  // Read once, while the panel is being built.
  panel->EMAIL_ADDRESS = SettingPanel::ReadSupportAddress();
  panel->TBSFX = SwitchRow(object, "SFX", "Sound", 330, &ToggleButton::OnToggleSFX);
  panel->TBBGM = SwitchRow(object, "BGM", "Music", 180, &ToggleButton::OnToggleBGM);
  panel->TBVIB = SwitchRow(object, "VIB", "Vibration", 30, &ToggleButton::OnToggleVIB);

  // The store button sits at (0, 341) of this holder, or beside the save-progress button when it shows.
  GameObject* links = &RectTransform::Create("Links", object)->gameObject();
  // With the holder at -500, the button's 341 comes out at -159 in panel coordinates, between the
  // vibration row at 30 and the contact button at -320. Moving the holder moves the button with
  // it.
  links->GetComponent<RectTransform>()->SetAnchoredPosition({0, -500});
  Button* rate = Chunky(links, "BtnCheckUpdate", {0, 341}, {520, 120}, kOrange, "RATE US", 52);
  // The field holds the ScaleButton and not the Button, so it is fetched from the object, where
  // Chunky has put it.
  panel->BtnCheckUpdate = rate->GetComponent<ScaleButton>();
  rate->onClick.AddListener([panel] { panel->OnRateAndCheckUpdate(); });
  Button* contact = Chunky(object, "BtnContact", {0, -320}, {520, 120}, kGreen, "CONTACT US", 52);
  contact->onClick.AddListener([panel] { panel->OnContact(); });

  panel->TxtVer = Caption(object, "TxtVer", "", 36, {0, -450}, {800, 50});
  panel->TxtDeviceID = Caption(object, "TxtDeviceID", "", 30, {0, -510}, {800, 50});
  Button* close = CloseButton(object, size);
  close->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

NoticeUI* BuildNotice(GameObject* canvas) {
  RectTransform* rect = RectTransform::Create("Notice", canvas);
  rect->SetSize({1080, 140});
  rect->SetAnchoredPosition({0, 360});
  auto* notice = rect->gameObject().AddComponent<NoticeUI>();
  // The visible part is a child of its own, so the notice can be hidden while the object that
  // carries NoticeUI stays active.
  notice->GOContent = GameObject::Create("Content", &rect->gameObject());
  Rounded(notice->GOContent, "Back", {0, 0}, {960, 120}, Color{0.12f, 0.08f, 0.04f, 0.82f}, 60)
      ->raycastTarget = false;
  notice->TxtContent = SceneKit::Label(notice->GOContent, "TxtContent", "", 48, {0, 0}, {920, 100});
  notice->GOContent->SetActive(false);
  return notice;
}

void BuildTextGold(GameObject& root) {
  // The root comes from the prefab, so this function only adds to it. The rect goes on first,
  // before the children that are placed relative to it.
  root.AddComponent<RectTransform>()->SetSize({360, 90});
  auto* text = root.AddComponent<TextGold>();
  // The coin, then the amount starting right beside it, the pair about centred on the spot it rises from.
  text->IconGold = &SceneKit::Picture(&root, "IconGold", "icon_gold", {-60, 0}, {64, 64})->gameObject();
  text->IconGold->GetComponent<Image>()->raycastTarget = false;
  text->TxtGold = SceneKit::Label(&root, "TxtGold", "", 60, {120, 0}, {280, 90});
  text->TxtGold->alignment = TextAnchor::MiddleLeft;
}

}  // namespace

// Creates the canvas, builds each panel under one layer and records it in `registry`, which must
// not be null. The returned struct holds some of the same pointers, not copies of the panels.
Panels BuildPanels(UIController* registry) {
  Canvas* canvas = Canvas::Create("PopUpCanvas", kPopUpSortingOrder);

  GameObject* layer = Stretched(&canvas->gameObject(), "PopUps");
  // Layer and panels are switched separately: a panel shows only when both this object and its own
  // are active.
  registry->GOPopUps = layer;
  // Made before any panel, so that it lies behind all of them.
  Image* backdrop = Stretched(layer, "Backdrop")->AddComponent<Image>();
  backdrop->color = kBackdrop;  // also keeps taps off the main screen underneath

  registry->DronePanel = BuildDronePanel(layer);
  registry->ClaimWinPanel = BuildWinPanel(layer);
  registry->ClaimLosePanel = BuildLosePanel(layer);
  registry->ClaimUnlockPlantPanel = BuildNewPlantPanel(layer);
  registry->RewardPanel = BuildRewardPanel(layer);
  registry->SettingPanel = BuildSettingPanel(layer);
  // The list is assigned whole, so it has to come after the six builders that set these fields,
  // and before the two Build calls below, whose additions an assignment would wipe out.
  registry->AllPanels = {registry->DronePanel,     registry->ClaimWinPanel,
                         registry->ClaimLosePanel, registry->ClaimUnlockPlantPanel,
                         registry->RewardPanel,    registry->SettingPanel};
  ShopMapPanels::Build(registry);
  RewardTreePanels::Build(registry);
  // Left active, the backdrop would dim the main screen and take its taps with no panel open.
  layer->SetActive(false);

  Panels panels;
  panels.WinPanel = registry->ClaimWinPanel;
  panels.LosePanel = registry->ClaimLosePanel;
  panels.NewPlantPanel = registry->ClaimUnlockPlantPanel;
  // None of the builders in this file sets this field, so it is read only after the shop, map,
  // reward and tree builders have had the registry.
  panels.GoldenPanel = registry->GoldenPlantPanel;
  // Parented to the canvas and not to the layer, so a notice can show while no panel is open. It
  // is made after the layer, so it lies over an open panel too.
  panels.Notice = BuildNotice(&canvas->gameObject());
  return panels;
}

const Prefab& LoadingPrefab() {
  // The prefab is made on the first call and kept for the rest of the run, so callers may hold on
  // to the reference. The lambda captures nothing and works only on the root it is given.
  static const Prefab prefab("Loading", [](GameObject& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>()->sortingOrder = kLoadingSortingOrder;
    Image* back = Stretched(&root, "Back")->AddComponent<Image>();
    back->color = Color::FromRgb(0x4E8A2E);  // also swallows taps while it shows
    SceneKit::Picture(&root, "Icon", "icon_plant_12", {0, 180}, {260, 260})->raycastTarget = false;
    SceneKit::Label(&root, "TxtTitle", "SPROUTWALL", 110, {0, -40}, {1000, 140}, Color::FromRgb(0xFFF4DC));
    Text* label = SceneKit::Label(&root, "TxtLoading", "", 52, {80, -170}, {400, 80}, Color{1, 1, 1, 0.8f});
    label->alignment = TextAnchor::MiddleLeft;  // the dots grow to the right without moving the word
    // The spinner ends at x -128 and the text box starts at -120, so the word stands right beside
    // it.
    Image* spinner = SceneKit::Picture(&root, "ImgLoad", "loading_spinner", {-170, -170}, {84, 84});
    spinner->raycastTarget = false;
    auto* loading = root.AddComponent<LoadingController>();
    // Needs the RectTransform added to the root at the start of this lambda.
    loading->Rect = RectTransform::Of(root);
    loading->Txt = label;
    loading->TfImgLoad = &spinner->transform();
  });
  return prefab;
}

const Prefab& TextGoldPrefab() {
  // Kept in a static for the same reason as the loading prefab; here a named function does the
  // building.
  static const Prefab prefab("TextGold", BuildTextGold);
  return prefab;
}

GameObject* PanelObject(GameObject* layer, const std::string& name, Vector2 size, const std::string& title) {
  // The panel comes back hidden, as PanelShell leaves it, so the caller can finish it before it is
  // shown.
  return PanelKit::PanelShell(layer, name, size, title);
}

Button* PanelButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                    const std::string& label, float fontSize) {
  // Buttons made through here get the same corner, press effect and grey material as those of the
  // panels above.
  return PanelKit::Chunky(parent, name, position, size, color, label, fontSize);
}

}  // namespace PanelsScene
