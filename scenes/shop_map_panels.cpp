// The shop rows, the slot panel's two views, the map list and the chapter overlay, laid out in canvas units.
#include "scenes/shop_map_panels.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_table.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "scenes/panel_kit.h"
#include "scenes/scene_kit.h"
#include "ui/map_item.h"
#include "ui/map_select_panel.h"
#include "ui/scroll_rect_ensure_visible.h"
#include "ui/shop_panel.h"
#include "ui/shop_plant_item.h"
#include "ui/shop_ui_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_chapter_panel.h"
#include "ui/unlock_slot_panel.h"

namespace ShopMapPanels {

namespace {

// Builds the plant shop, the gem shop, the slot unlock panel, the map list and the chapter
// overlay. The first four are panel shells under ui->GOPopUps and are listed in AllPanels; the
// overlay has a canvas of its own and is kept in its controller field alone. Each builder creates
// the widgets, hands them to the panel's component through its fields and binds clicks to its
// methods. Shop rows are described by a prefab that the shop component receives together with the
// scroll content. Build runs the builders and then binds the main screen's shop and map buttons,
// so those must be set beforehand if they are to open anything.
constexpr int kOverlaySortingOrder = 70;  // above the pop-ups, below the ad card
constexpr Color kRowFill = Color::FromRgb(0xF3E3C0);
constexpr Color kBarFill = Color::FromRgb(0xF2C230);
constexpr float kRowWidth = 900, kRowHeight = 220;
// Sets both the number of items and the width of the scrolled content. Each index also names a
// sprite, here map_0 to map_3, so a higher count needs more pictures.
constexpr int kMapCount = 4;  // three chapters and the maps still to come

using PanelKit::Caption;
using PanelKit::Chunky;
using PanelKit::CloseButton;
using PanelKit::Icon;
using PanelKit::kBarBack;
using PanelKit::kBlue;
using PanelKit::kGreen;
using PanelKit::kOrange;
using PanelKit::kPurple;
using PanelKit::PanelShell;
using PanelKit::Rect;
using PanelKit::Rounded;
using PanelKit::Stretched;

// ---- the plant shop ----

Text* OfferButton(GameObject* row, Button*& button, const std::string& name, Color color, const char* icon,
                  const std::string& label) {
  // Returns the label and hands the button back through the reference, so one call can fill two
  // fields of the row. Without an icon the label moves to the middle and widens from 160 to 220.
  button = Chunky(row, name, {300, -40}, {240, 110}, color, "", 40);
  GameObject* b = &button->gameObject();
  if (icon) Icon(b, "Icon", icon, {-80, 0}, {56, 56});
  return SceneKit::Label(b, "Txt", label, 40, {icon ? 25.0f : 0.0f, 0}, {icon ? 160.0f : 220.0f, 60});
}

// Serves as the builder function of the row prefab. It expects a root that has no RectTransform
// yet, since it adds one itself, and leaves the row in its unlocked look.
void BuildShopRow(GameObject& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSize({kRowWidth, kRowHeight});
  // With the pivot on the top edge, the row's y is the y of its top and its body hangs below it.
  rt->SetPivot({0.5f, 1});
  auto* item = root.AddComponent<ShopPlantItem>();
  item->rt = rt;
  item->anchor = &root.transform();
  // All visible parts hang under this child. The root keeps its rect and the row component, so the
  // graphic can be switched off without the row losing its size.
  item->goGraphic = &Rect(&root, "Graphic", {0, 0}, {kRowWidth, kRowHeight})->gameObject();
  GameObject* g = item->goGraphic;
  // The fill is 12 lower than the row, leaving 6 units free above and below. With the list's
  // spacing of 10, neighbouring fills stand 22 apart.
  Rounded(g, "Back", {0, 0}, {kRowWidth, kRowHeight - 12}, kRowFill, 24);
  item->ImgIconPlant = Icon(g, "ImgIconPlant", "icon_plant_0", {-340, 10}, {150, 150});
  item->TxtLevel = Caption(g, "TxtLevel", "", 40, {-390, 75}, {80, 50});
  Icon(g, "IconDamage", "icon_angry", {-200, 50}, {44, 44});
  item->TxtDamage = Caption(g, "TxtDamage", "", 40, {-90, 50}, {170, 50});
  item->TxtDamage->alignment = TextAnchor::MiddleLeft;
  Icon(g, "IconFirerate", "icon_fast_gen", {20, 50}, {44, 44});
  item->TxtFirerate = Caption(g, "TxtFirerate", "", 40, {110, 50}, {130, 50});
  item->TxtFirerate->alignment = TextAnchor::MiddleLeft;
  item->TxtSkill = Caption(g, "TxtSkill", "", 30, {-80, -50}, {420, 80});

  // OfferButton puts all four offers at the same spot, and all of them start active. Nothing in
  // this builder chooses between them; that is left to the row component, which holds all four
  // buttons.
  item->TxtPrice = OfferButton(g, item->BtnBuy, "BtnBuy", kGreen, "icon_gold", "");
  item->TxtPriceGem = OfferButton(g, item->BtnBuyGem, "BtnBuyGem", kPurple, "icon_gem", "");
  OfferButton(g, item->BtnBuyVideo, "BtnBuyVideo", kOrange, "icon_video", "FREE");
  OfferButton(g, item->BtnOpenLab, "BtnOpenLab", kBlue, "icon_lab", "LAB");
  item->BtnBuy->onClick.AddListener([item] { item->OnBuy(); });
  item->BtnBuyGem->onClick.AddListener([item] { item->OnBuyGem(); });
  item->BtnBuyVideo->onClick.AddListener([item] { item->OnBuyVideo(); });
  item->BtnOpenLab->onClick.AddListener([item] { item->OnOpenLab(); });

  // The lock overlay covers the stats; the plant's dark shape shows through.
  GameObject* lock = &Rect(g, "Lock", {-80, 0}, {560, kRowHeight - 12})->gameObject();
  // The shade spans x -360 to 200, while the offer buttons begin at 180. As it is created after
  // them, it would take taps on their left edge if it were a raycast target.
  SceneKit::Picture(lock, "Shade", "", {0, 0}, {560, kRowHeight - 12}, Color{0.3f, 0.2f, 0.1f, 0.55f})
      ->raycastTarget = false;
  // The lock group is centred at -80, so -260 in here is -340 in the row, exactly where the
  // coloured icon stands. If one icon moves, the other has to follow or the dark shape no longer
  // covers it.
  item->ImgIconPlantUnlock = Icon(lock, "ImgIconPlantUnlock", "icon_plant_0", {-260, 10}, {150, 150});
  // A black tint removes the sprite's colours and keeps its outline.
  item->ImgIconPlantUnlock->color = Color::black();
  SceneKit::Label(lock, "TxtLocked", "LOCKED", 48, {90, 0}, {300, 70});
  lock->SetActive(false);
}

// The static is created on the first call and lives until the program ends, so the shop can keep
// its address in PfShopItem.
const Prefab& ShopRowPrefab() {
  static const Prefab prefab("ShopPlantItem", BuildShopRow);
  return prefab;
}

ShopUIController* BuildShop(UIController* ui) {
  // A row shows its plant at the icon's own size.
  SpriteTable& sprites = SpriteTable::Get();
  // Covers icon_plant_0 up to kRows - 1. The size matches the 150 by 150 icon boxes in
  // BuildShopRow, so keep the two equal.
  for (int level = 0; level < ShopUIController::kRows; ++level)
    sprites.Register("icon_plant_" + std::to_string(level), {150, 150});
  const Vector2 size{1000, 1700};
  GameObject* object = PanelShell(ui->GOPopUps, "Shop", size, "PLANT SHOP");
  auto* shop = object->AddComponent<ShopUIController>();
  // No row is created here. The shop component gets this prefab and, further down, the content
  // object as TfContent.
  shop->PfShopItem = &ShopRowPrefab();
  shop->MtGrey = ui->MtGrey2;

  RectTransform* view = Rect(object, "Scroll", {0, -60}, {kRowWidth + 40, 1440});
  view->gameObject().AddComponent<Image>()->color = Color{0, 0, 0, 0.04f};  // catches the drags
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  // The scroll view is nested in three levels: the view catches drags, the viewport clips with its
  // mask, and the content inside is what moves.
  RectTransform* viewport = RectTransform::Of(*Stretched(&view->gameObject(), "Viewport"));
  viewport->gameObject().AddComponent<RectMask2D>();
  RectTransform* content = RectTransform::Create("Content", &viewport->gameObject());
  // Anchored along the viewport's top edge and stretched across it, with the pivot on top, so
  // added height extends downwards. A size delta of 0 makes the content as wide as the viewport,
  // 940 units.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  // The 20 units left and right reduce the content's 940 to 900, which is kRowWidth. Changing the
  // view's width or the padding alone would break that match.
  group->padding = {20, 20, 0, 10};
  // The content starts with no height of its own; the layout group and this fitter work together
  // to give it the height of its rows.
  content->gameObject().AddComponent<ContentSizeFitter>();
  scroll->content = content;
  scroll->viewport = viewport;
  shop->scrollRect = scroll;
  shop->TfContent = &content->gameObject().transform();

  Button* gems = Chunky(object, "BtnGemShop", {-370, size.y / 2 - 90}, {180, 90}, kPurple, "", 40);
  Icon(&gems->gameObject(), "Icon", "icon_gem", {0, 0}, {60, 60});
  // The controller is captured and ShopPanel read at click time, because the gem shop is built
  // after this panel. Capturing the field's value here would keep what it held before that.
  gems->onClick.AddListener([ui] {
    if (ui->ShopPanel) ui->ShopPanel->OnOpen();
  });
  CloseButton(object, size)->onClick.AddListener([shop] { shop->OnClose(); });
  return shop;
}

ShopPanel* BuildGemShop(UIController* ui) {
  const Vector2 size{860, 900};
  GameObject* object = PanelShell(ui->GOPopUps, "GemShop", size, "GEM SHOP");
  auto* panel = object->AddComponent<ShopPanel>();
  panel->IsVideoContainPanel = true;
  Icon(object, "ImgGems", "icon_free_gem", {0, 120}, {260, 260});
  Caption(object, "TxtOffer", "Watch a video for free gems!", 44, {0, -70}, {760, 70});
  panel->BtnGemWatch = Chunky(object, "BtnGemWatch", {0, -260}, {420, 140}, kOrange, "", 52);
  Icon(&panel->BtnGemWatch->gameObject(), "ImgVideo", "icon_video", {-120, 0}, {80, 70});
  SceneKit::Label(&panel->BtnGemWatch->gameObject(), "Txt", "FREE", 52, {40, 0}, {220, 80});
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// ---- the slot unlock panel ----

UnlockSlotPanel* BuildUnlockSlot(UIController* ui) {
  const Vector2 size{940, 1000};
  GameObject* object = PanelShell(ui->GOPopUps, "UnlockSlot", size, "NEW SLOT");
  auto* panel = object->AddComponent<UnlockSlotPanel>();
  panel->IsVideoContainPanel = true;

  // Two views of the panel's full size lie on top of each other, GOUnlock for starting the build
  // and GOReduce for the wait. Both end up inactive, so the shell stays empty until one is
  // switched on; showing both would mix their texts and buttons.
  GameObject* unlock = &Rect(object, "GOUnlock", {0, 0}, size)->gameObject();
  panel->GOUnlock = unlock;
  Caption(unlock, "TxtBuild", "Build this slot in", 44, {0, 250}, {700, 60});
  Icon(unlock, "IconTime", "icon_fast_gen", {-150, 150}, {80, 80});
  panel->TxtTotalTime = Caption(unlock, "TxtTotalTime", "", 64, {60, 150}, {340, 90});
  panel->BtnGold = Chunky(unlock, "BtnUnlockGold", {-200, -150}, {360, 140}, kGreen, "", 52);
  Icon(&panel->BtnGold->gameObject(), "Icon", "icon_gold", {-120, 0}, {64, 64});
  panel->TxtGold = SceneKit::Label(&panel->BtnGold->gameObject(), "TxtGold", "", 52, {40, 0}, {240, 80});
  panel->BtnGold->onClick.AddListener([panel] { panel->OnUnlock(); });
  // The panel keeps no pointer to this button, just to its price text, so a need to hide or
  // disable the button calls for a new field.
  Button* now = Chunky(unlock, "BtnUnlockNow", {200, -150}, {360, 140}, kPurple, "", 44);
  SceneKit::Label(&now->gameObject(), "TxtNow", "NOW", 36, {40, 30}, {200, 50});
  Icon(&now->gameObject(), "Icon", "icon_gem", {-110, 0}, {64, 64});
  panel->TxtGemUnlockNow =
      SceneKit::Label(&now->gameObject(), "TxtGemUnlockNow", "", 48, {40, -22}, {200, 60});
  now->onClick.AddListener([panel] { panel->OnUnlockNow(); });
  unlock->SetActive(false);

  GameObject* reduce = &Rect(object, "GOReduce", {0, 0}, size)->gameObject();
  panel->GOReduce = reduce;
  Caption(reduce, "TxtBuilding", "Building...", 44, {0, 270}, {700, 60});
  panel->TxtTimeLeft = Caption(reduce, "TxtTimeLeft", "", 60, {0, 180}, {600, 90});
  // The bar is centred, so its left end is half its width to the left; a width of 600, for
  // instance, would give -300. The back plate is 12 wider and 12 higher than the fill, which
  // leaves a rim of 6 all round.
  const float barLeft = -UnlockSlotPanel::kBarWidth / 2;
  Rounded(reduce, "BarBack", {0, 70}, {UnlockSlotPanel::kBarWidth + 12, 64}, kBarBack, 30);
  RectTransform* bar = Rect(reduce, "ImgProcess", {barLeft, 70}, {UnlockSlotPanel::kBarWidth, 52});
  // A pivot on the left edge lets the fill change width while its left end stays put; with a
  // middle pivot it would shrink from both sides. The position is set again afterwards so that it
  // refers to the new pivot.
  bar->SetPivot({0, 0.5f});
  bar->SetAnchoredPosition({barLeft, 70});
  panel->ImgProcess = bar->gameObject().AddComponent<Image>();
  panel->ImgProcess->color = kBarFill;
  panel->ImgProcess->cornerRadius = 24;
  panel->GOFirstSlot =
      &Caption(reduce, "GOFirstSlot", "Skip the wait with gems or a video!", 36, {0, -30}, {800, 60})
           ->gameObject();
  Button* gem = Chunky(reduce, "BtnGemReduce", {190, -220}, {340, 140}, kPurple, "", 48);
  Icon(&gem->gameObject(), "Icon", "icon_gem", {-100, 0}, {64, 64});
  panel->TxtGem = SceneKit::Label(&gem->gameObject(), "TxtGem", "", 52, {40, 0}, {200, 80});
  gem->onClick.AddListener([panel] { panel->OnGem(); });
  // For both buttons of this view the panel receives the transform, which is enough to move them;
  // their clicks are bound here.
  panel->TfBtnGemReduce = &gem->gameObject().transform();
  Button* watch = Chunky(reduce, "BtnVideoReduce", {-190, -220}, {340, 140}, kOrange, "", 44);
  Icon(&watch->gameObject(), "Icon", "icon_video", {-110, 0}, {70, 60});
  panel->TxtMinute = SceneKit::Label(&watch->gameObject(), "TxtMinute", "", 40, {40, 0}, {220, 70});
  watch->onClick.AddListener([panel] { panel->OnWatch(); });
  panel->TfBtnWatchReduce = &watch->gameObject().transform();
  reduce->SetActive(false);

  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// ---- the map selection ----

MapSelectPanel* BuildMapSelect(UIController* ui) {
  const Vector2 size{1000, 1500};
  GameObject* object = PanelShell(ui->GOPopUps, "MapSelect", size, "MAPS");
  auto* panel = object->AddComponent<MapSelectPanel>();
  // Neighbours a little smaller and paler than the centred map, in this list's spacing.
  constexpr float kSpacing = 560, kViewWidth = 960, kItem = 440;
  panel->opacitymax = 300;
  panel->scalemax = 420;

  RectTransform* view = Rect(object, "Scroll", {0, 300}, {kViewWidth, 560});
  view->gameObject().AddComponent<Image>()->color = Color{0, 0, 0, 0.04f};
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->vertical = false;
  scroll->horizontal = true;
  scroll->inertia = false;  // the list settles on the nearest map instead
  RectTransform* viewport = RectTransform::Of(*Stretched(&view->gameObject(), "Viewport"));
  viewport->gameObject().AddComponent<RectMask2D>();
  RectTransform* content = RectTransform::Create("Content", &viewport->gameObject());
  content->SetAnchors({0, 0.5f}, {0, 0.5f});
  content->SetPivot({0, 0.5f});
  // Leaves half a view free at both ends, so the first and last maps can be centred too. Four maps
  // give 960 + 560 * 3 = 2640; their centres run from 480 to 2160, each 480 or more from the ends.
  content->SetSize({kViewWidth + kSpacing * (kMapCount - 1), 560});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  scroll->viewport = viewport;
  // This helper must get the same content and viewport as the scroll rect, or the two would work
  // on different lists.
  auto* srev = view->gameObject().AddComponent<ScrollRectEnsureVisible>();
  srev->scrollRect = scroll;
  srev->content = content;
  srev->viewport = viewport;
  panel->srev = srev;

  for (int i = 0; i < kMapCount; ++i) {
    const std::string n = std::to_string(i);
    RectTransform* rect = Rect(&content->gameObject(), "Map" + n, {0, 0}, {kItem, kItem});
    // The anchors move to the content's left edge, so the position passed to Rect no longer fits
    // and is replaced. Centres then fall at 480, 1040, 1600 and 2160.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetAnchoredPosition({kViewWidth / 2 + kSpacing * static_cast<float>(i), 0});
    auto* item = rect->gameObject().AddComponent<MapItem>();
    item->Index = i;
    item->Rect = rect;
    item->Panel = panel;
    // A group on the item's root fades the picture, the lock and its text together.
    item->CG = rect->gameObject().AddComponent<CanvasGroup>();
    Button* tap = SceneKit::PushButton(&rect->gameObject(), "ImgMap", "map_" + n, {0, 0}, {kItem, kItem});
    item->ImgMap = tap->GetComponent<Image>();
    tap->onClick.AddListener([item] { item->OnSelectMap(); });
    item->SkeMap = tap->gameObject().AddComponent<Animator>();
    item->SkeMap->AddState("idle", 1, true);
    item->SkeMap->AddState("off", 1, true);
    item->SkeMap->AddState("star", 1, true);
    // Unscaled time keeps the map moving while the game's time scale is zero.
    item->SkeMap->updateMode = AnimatorUpdateMode::UnscaledTime;
    item->GOLock = &SceneKit::Picture(&rect->gameObject(), "GOLock", "slot_lock", {0, 0}, {kItem, kItem},
                                      Color{0, 0, 0, 0.5f})
                        ->gameObject();
    // The lock picture covers the whole map and is drawn over it. It lets taps through to the
    // button beneath, so OnSelectMap can be called for a locked map too.
    item->GOLock->GetComponent<Image>()->raycastTarget = false;
    SceneKit::Label(item->GOLock, "TxtLock", "LOCKED", 56, {0, 0}, {400, 80});
    // Both lists grow together, so a map's Index finds its item in Maps and its sprite name in
    // SrMaps. An entry added to one needs its partner in the other.
    panel->Maps.push_back(item);
    panel->SrMaps.push_back("map_" + n);
  }

  panel->TxtMapName = Caption(object, "TxtMapName", "", 60, {0, -40}, {800, 90});
  GameObject* progress = &Rect(object, "GOKeyProgress", {0, -330}, {size.x, 500})->gameObject();
  panel->GOKeyProgress = progress;
  Icon(progress, "IconKey", "icon_key", {-120, 190}, {70, 70});
  panel->TxtKey = Caption(progress, "TxtKey", "", 48, {40, 190}, {260, 70});
  const float barLeft = -MapSelectPanel::kProgressWidth / 2;
  panel->PrgKey = PanelKit::KeyBar(progress, {0, 0}, MapSelectPanel::kProgressWidth);
  // The holder stands on the bar's left end, so a marker's x is simply its distance along the bar.
  // All markers start at 0; the panel gets their rects in TfChapterProgress to place them.
  GameObject* markers = &Rect(progress, "Milestones", {barLeft, 0}, {10, 10})->gameObject();
  for (int j = 0; j < MapSelectPanel::kMilestones; ++j) {
    const size_t k = static_cast<size_t>(j);
    RectTransform* marker = Rect(markers, "Milestone" + std::to_string(j), {0, 0}, {100, 100});
    panel->TfChapterProgress[k] = marker;
    panel->TxtKeyLevel[k] = Caption(&marker->gameObject(), "TxtKeyLevel", "", 40, {0, -60}, {100, 60});
    panel->GOTickKey[k] =
        &Rounded(&marker->gameObject(), "GOTickKey", {0, 0}, {36, 36}, kGreen, 18)->gameObject();
    // The last milestone shows the map to unlock instead of a box, so SkeBoxKey is filled up to
    // kMilestones - 2 here. With three milestones, 0 and 1 would get boxes and 2 the map.
    if (j + 1 < MapSelectPanel::kMilestones)
      panel->SkeBoxKey[k] =
          SceneKit::Picture(&marker->gameObject(), "Box", "icon_drone_plants", {0, 90}, {84, 70});
    else
      panel->ImgMapUnlock =
          SceneKit::Picture(&marker->gameObject(), "ImgMapUnlock", "icon_map", {0, 90}, {90, 90});
  }
  panel->ImgMapToUnlock = Icon(progress, "ImgMapToUnlock", "map_0", {-380, 190}, {110, 110});
  Button* go = Chunky(progress, "BtnGo", {0, -170}, {320, 120}, kGreen, "GO", 56);
  // GO runs the same OnClose as the close button, so a change to closing affects both.
  go->onClick.AddListener([panel] { panel->OnClose(); });
  panel->GObtnGo = &go->gameObject();
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// ---- the chapter overlay ----

UnlockChapterPanel* BuildUnlockChapter() {
  // A canvas of its own gives the overlay a sorting order apart from the pop-ups, which is why
  // this builder needs no controller.
  Canvas* canvas = Canvas::Create("UnlockChapterCanvas", kOverlaySortingOrder);
  GameObject* holder = Stretched(&canvas->gameObject(), "UnlockChapter");
  // The component sits on the holder and not on GOOverlay. The overlay can then be switched off
  // while the component's own object stays active and can show it again.
  auto* panel = holder->AddComponent<UnlockChapterPanel>();
  panel->GOOverlay = Stretched(holder, "GOOverlay");
  panel->GOOverlay->AddComponent<Image>()->color = Color{0, 0, 0, 0.7f};  // keeps taps off meanwhile
  SceneKit::Label(panel->GOOverlay, "TxtTitle", "CHAPTER COMPLETE!", 90, {0, 520}, {1000, 130},
                  Color::FromRgb(0xFFE066));
  panel->ImgMapUnlock = Icon(panel->GOOverlay, "ImgMapUnlock", "map_0", {0, 60}, {620, 620});
  panel->SkeMap = panel->ImgMapUnlock->gameObject().AddComponent<Animator>();
  panel->SkeMap->AddState("idle", 1, true);
  panel->SkeMap->AddState("star", 1, true);
  panel->SkeMap->updateMode = AnimatorUpdateMode::UnscaledTime;
  SceneKit::Label(panel->GOOverlay, "TxtNext", "A new land awaits...", 56, {0, -380}, {900, 90});
  auto* sparkle = GameObject::Create("PSEffect", panel->GOOverlay)->AddComponent<ParticleSystem>();
  // Without this the particles would start by themselves as soon as the overlay is shown; now they
  // wait for an explicit start through PSEffect.
  sparkle->playOnAwake = false;
  sparkle->duration = 1.5f;
  sparkle->startLifetime = 1;
  panel->PSEffect = sparkle;
  // One picture for each of the three chapters. The list's fourth map, map_3, stands for maps
  // still to come and has no entry here.
  panel->SkeDataMap = {"map_0", "map_1", "map_2"};
  panel->GOOverlay->SetActive(false);
  return panel;
}

}  // namespace

// Needs GOPopUps and MtGrey2 set on the controller, as the builders read them straight away. The
// gem shop may follow the plant shop because the latter looks it up on click.
void Build(UIController* ui) {
  ui->ShopUIController = BuildShop(ui);
  ui->ShopPanel = BuildGemShop(ui);
  ui->UnlockSlotPanel = BuildUnlockSlot(ui);
  ui->MapSelectPanel = BuildMapSelect(ui);
  ui->UnlockChapterPanel = BuildUnlockChapter();
  // The chapter overlay is left out, so code that walks AllPanels does not reach it.
  for (PanelUIController* panel : std::initializer_list<PanelUIController*>{
           ui->ShopUIController, ui->ShopPanel, ui->UnlockSlotPanel, ui->MapSelectPanel})
    ui->AllPanels.push_back(panel);
  ShopUIController* shop = ui->ShopUIController;
  // The shop exists by now, so its pointer can be captured directly. Without a main screen button
  // the panel is still built and registered, but nothing here opens it; the same holds for the map
  // list.
  if (ui->BtnShop) ui->BtnShop->onClick.AddListener([shop] { shop->OnOpen(); });
  MapSelectPanel* maps = ui->MapSelectPanel;
  if (ui->BtnMap) ui->BtnMap->onClick.AddListener([maps] { maps->OnOpen(); });
}

}  // namespace ShopMapPanels
