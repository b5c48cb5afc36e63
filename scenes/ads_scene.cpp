// The ad layer in the scenes: what survives the boot scene, and how the gameplay scene hears from it.
#include "scenes/ads_scene.h"

#include "ads/ads_controller.h"
#include "ads/ads_manager.h"
#include "ads/demo_mediation_service.h"
#include "ads/legacy_mediation_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "scenes/panels.h"
#include "scenes/scene_kit.h"
#include "ui/ad_card_view.h"
#include "ui/ads_button_controller.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/double_gem_panel.h"
#include "ui/drone_panel.h"
#include "ui/gem_shop_handler.h"
#include "ui/notice_ui.h"
#include "ui/shop_panel.h"
#include "ui/ui_controller.h"

namespace AdsScene {

namespace {

// Sets up the ad layer in two stages. At boot it creates the manager, the providers and, when no
// mediation service is live, a demo service with its drawn card, all kept across scene loads. The
// gameplay stage then builds the reward buttons and panels and subscribes the game's objects to
// the surviving AdsManager. BuildBoot has to run first, because BuildGameplay and
// LoadBannerAtStart use AdsManager::Instance() straight away.
constexpr int kAdCardSortingOrder = 90;  // above the pop-ups, below the loading overlay
constexpr float kBannerHeight = 100;     // fits under the bar raised for it on the shortest screens
constexpr Color kCardBack = Color::FromRgb(0x1E2A3A);
constexpr Color kCardAccent = Color::FromRgb(0xF5A43A);
constexpr Color kGreen = Color::FromRgb(0x6CC04A);
constexpr Color kOrange = Color::FromRgb(0xF5A43A);
constexpr Color kGrey = Color::FromRgb(0x8A8A8A);

// Returns its argument, so an object can be created, kept and given a component in one expression.
GameObject* Keep(GameObject* object) {
  Engine::Current().Scenes().DontDestroyOnLoad(object);
  return object;
}

// With the anchors on opposite corners and a zero size delta, the rectangle matches its parent at
// any screen size.
GameObject* Stretched(GameObject* parent, const std::string& name) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  return &rect->gameObject();
}

// The demo service's card over everything, and its banner strip along the bottom edge.
void BuildAdCard(DemoMediationService* service) {
  Canvas* canvas = Canvas::Create("AdCardCanvas", kAdCardSortingOrder);
  Keep(&canvas->gameObject());
  auto* view = canvas->gameObject().AddComponent<AdCardView>();
  view->Service = service;

  // The banner first, so a card covers it.
  RectTransform* banner = RectTransform::Create("Banner", &canvas->gameObject());
  // The anchors span the width but meet at the bottom edge, so a size delta of {0, 100} means full
  // width and 100 high. The pivot at y 0 makes the strip grow upward from the edge.
  banner->SetAnchors({0, 0}, {1, 0});
  banner->SetPivot({0.5f, 0});
  banner->SetSizeDelta({0, kBannerHeight});
  banner->SetAnchoredPosition({0, 0});
  view->GOBanner = &banner->gameObject();
  Image* strip = view->GOBanner->AddComponent<Image>();
  strip->color = kCardBack;
  SceneKit::Label(view->GOBanner, "TxtBanner", "SPONSORED  -  your ad here", 44, {0, 0}, {1000, 100},
                  kCardAccent);
  // The strip and the card both start inactive; the view reaches them through GOBanner and GOCard.
  view->GOBanner->SetActive(false);

  view->GOCard = Stretched(&canvas->gameObject(), "Card");
  Image* back = view->GOCard->AddComponent<Image>();
  back->color = kCardBack;  // swallows every tap meant for the game underneath
  SceneKit::Picture(view->GOCard, "ImgSponsor", "icon_gem", {0, 260}, {320, 320})->raycastTarget = false;
  view->TxtTitle =
      SceneKit::Label(view->GOCard, "TxtTitle", "SPONSORED", 96, {0, 560}, {1000, 130}, kCardAccent);
  SceneKit::Label(view->GOCard, "TxtPitch", "Your ad here", 56, {0, -20}, {900, 90});
  view->TxtCountdown = SceneKit::Label(view->GOCard, "TxtCountdown", "", 72, {0, -220}, {900, 110});
  view->BtnClose =
      PanelsScene::PanelButton(view->GOCard, "BtnClose", {0, -520}, {420, 150}, kGreen, "CLOSE", 60);
  // CLOSE and SKIP make the same argumentless call, so the service itself has to know whether the
  // video had run its course. The captured pointer stays usable because the demo service is kept
  // across loads like this canvas.
  view->BtnClose->onClick.AddListener([service] { service->CloseCard(); });
  view->BtnSkip = PanelsScene::PanelButton(view->GOCard, "BtnSkip", {400, 820}, {200, 90}, kGrey, "SKIP", 40);
  view->BtnSkip->onClick.AddListener([service] { service->CloseCard(); });
  view->GOCard->SetActive(false);
}

DoubleGemPanel* BuildDoubleGemPanel(UIController* ui) {
  const Vector2 size{860, 900};
  GameObject* object = PanelsScene::PanelObject(ui->GOPopUps, "DoubleGem", size, "FREE GEMS");
  auto* panel = object->AddComponent<DoubleGemPanel>();
  panel->IsVideoContainPanel = true;
  SceneKit::Picture(object, "ImgGem", "icon_gem", {0, 130}, {220, 220})->raycastTarget = false;
  panel->TxtGem = SceneKit::Label(object, "TxtGem", "0", 110, {0, -60}, {500, 140});
  panel->BtnClaim =
      PanelsScene::PanelButton(object, "BtnClaim", {-200, -300}, {340, 140}, kGreen, "CLAIM", 56);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaim(); });
  panel->BtnWatch = PanelsScene::PanelButton(object, "BtnWatch", {200, -300}, {340, 140}, kOrange, "x2", 56);
  SceneKit::Picture(&panel->BtnWatch->gameObject(), "ImgVideo", "icon_video", {-95, 0}, {70, 60})
      ->raycastTarget = false;
  panel->BtnWatch->onClick.AddListener([panel] { panel->OnWatch(); });
  // No close button: closing pays nothing, so the way out is to claim.
  ui->AllPanels.push_back(panel);
  return panel;
}

// The drone panel's video button learns the daily cap; the gem button moves aside for it.
void BuildDroneWatchButton(DronePanel* drone) {
  GameObject* holder = GameObject::Create("AdsButton", &drone->gameObject());
  auto* button = holder->AddComponent<AdsButtonController>();
  button->BtnWatch = drone->BtnVideo;
  button->BtnGem = drone->BtnGem;
  // The position is read from the finished layout, so the drone panel and both its buttons must be
  // built before this runs.
  button->PosBtnGemX = RectTransform::Of(drone->BtnGem->gameObject())->anchoredPosition().x;
  button->TxtTime = SceneKit::Label(&drone->gameObject(), "TxtTime", "", 36, {200, -430}, {440, 50});
  drone->AdsButton = button;
}

// Turns the main screen's existing free-gem object into the offer: GOBtnFreeGems must already
// carry a Button, which the new controller and the click listeners share. The returned handler is
// reused by the gem shop, so both entrances lead to one double-gem panel.
GemShopHandler* BuildFreeGemButton(UIController* ui, DoubleGemPanel* panel) {
  GameObject* object = ui->GOBtnFreeGems;
  auto* button = object->AddComponent<AdsFreeGemButtonController>();
  button->UIMain = true;
  button->BtnWatch = object->GetComponent<Button>();
  button->TxtTime = SceneKit::Label(object, "TxtTime", "", 22, {0, -80}, {200, 60});
  auto* shop = object->AddComponent<GemShopHandler>();
  shop->FreeGemButton = button;
  shop->PanelDoubleGem = panel;
  button->BtnWatch->onClick.AddListener([shop] { shop->OnWatch(); });
  // A press while the button is disabled also goes to OnWatch; the gem shop's button calls
  // ShowDisable in that case.
  button->BtnWatch->onPressedWhileDisabled.AddListener([shop] { shop->OnWatch(); });
  return shop;
}

}  // namespace

void BuildBoot() {
  Keep(GameObject::Create("AdsManager"))->AddComponent<AdsManager>();
  // A null demo means that a mediation service was already live. In that case no second service is
  // made and no card is drawn at the end.
  auto* demo = MediationService::Find()
                   ? nullptr
                   : Keep(GameObject::Create("MediationService"))->AddComponent<DemoMediationService>();
  // Without a demo service the key comes from default-constructed settings, not from the service
  // that was found.
  const std::string appKey = demo ? demo->Settings.AppKey : AdsSettings{}.AppKey;
  GameObject* facade = GameObject::Create("AdsController");
  facade->AddComponent<AdsController>();  // keeps itself across loads
  // The mediation provider first: banner requests go to the first provider only.
  GameObject* mediation = GameObject::Create("LegacyMediationAdsController", facade);
  // As a child of the facade this provider survives loads along with it, while the house-ad
  // provider below is a root object and needs its own Keep.
  mediation->AddComponent<LegacyMediationAdsController>()->appKey = appKey;
  // The house-ad provider joins here, after the mediation provider.
  Keep(GameObject::Create("MediationAdsController"))->AddComponent<MediationAdsController>()->appKey = appKey;
  if (demo) BuildAdCard(demo);
}

// The drone panel and the free-gem button must exist by now, while the gem shop may be null and is
// then skipped. The double-gem panel is built first because the free-gem handler needs it.
void BuildGameplay(UIController* ui, NoticeUI* notice, DataManager* store) {
  DoubleGemPanel* panel = BuildDoubleGemPanel(ui);
  BuildDroneWatchButton(ui->DronePanel);
  GemShopHandler* shop = BuildFreeGemButton(ui, panel);
  if (ShopPanel* gemShop = ui->ShopPanel) {
    // The gem shop's video pays through the same free-gem offer.
    gemShop->Handler = shop;
    gemShop->BtnGemWatch->onClick.AddListener([shop] { shop->OnWatch(); });
    gemShop->BtnGemWatch->onPressedWhileDisabled.AddListener([shop] { shop->ShowDisable(); });
  }

  AdsManager* ads = AdsManager::Instance();
  // The manager outlives this scene, so each of these subscriptions names an object on the game's
  // side as its first argument.
  ads->OnNotice.AddListener(notice, [notice](const std::string& text) { notice->ShowNotice(text); });
  ads->OnVideoWatched.AddListener(store, [store] { store->CheckAndIncreaseAchieWatchVideoAds(); });
  AdsFreeGemButtonController* freeGem = shop->FreeGemButton;
  ads->OnVideoAvailable.AddListener(freeGem, [freeGem] {
    // The check is skipped while the button or one of its parents is inactive.
    if (freeGem->gameObject().activeInHierarchy()) freeGem->Check();
  });
  RectTransform* bar = ui->RtBottomUI;
  // The resting place is captured once, by value, so repeated height events never add up. A height
  // 50 above kBottomBarNoBanner puts the bar at rest.y + 50 however often it arrives, and
  // kBottomBarNoBanner itself brings it back to rest.
  const Vector2 rest = bar->anchoredPosition();
  // The layout puts the bar where it sits without a banner.
  ads->OnBottomBarHeight.AddListener(ui, [bar, rest](float height) {
    bar->SetAnchoredPosition({rest.x, rest.y + height - AdsManager::kBottomBarNoBanner});
  });
  // The controller is looked up at each call instead of capturing ui, since this hook stays on the
  // manager after the scene is gone. With no controller the answer is false.
  ads->PanelOpen = [] {
    UIController* screen = UIController::Find();
    return screen && screen->PanelOpen();
  };
  // Reads the player's switches afresh at each call, and falls back to the default SoundSwitches
  // when there is no DataManager.
  ads->PlayerSound = [] {
    DataManager* player = DataManager::Find();
    return player ? AdsManager::SoundSwitches{player->GD.BGMOn, player->GD.SFXOn}
                  : AdsManager::SoundSwitches{};
  };
}

// Both conditions are read once, at the call, so a tutorial finished later does not bring the
// banner up through here. Needs the AdsManager from BuildBoot.
void LoadBannerAtStart(const DataManager& store) {
  AdsManager* ads = AdsManager::Instance();
  if (store.GD.DoneHardTut && !ads->TempRemoveAds) ads->LoadBanner();
}

}  // namespace AdsScene
