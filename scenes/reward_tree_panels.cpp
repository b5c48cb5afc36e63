// The money tree, golden plant, rating and feedback panels laid out in canvas units.
#include "scenes/reward_tree_panels.h"

#include <string>

#include "ads/ads_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/panel_kit.h"
#include "scenes/panels.h"
#include "scenes/scene_kit.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/feedback_panel.h"
#include "ui/golden_plant_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/rate_panel.h"
#include "ui/setting_panel.h"
#include "ui/ui_controller.h"

namespace RewardTreePanels {

namespace {

using PanelKit::CloseButton;
using PanelKit::Icon;
using PanelKit::kBlue;
using PanelKit::kGreen;
using PanelKit::kOrange;
using PanelKit::kRed;
// Lays out four pop-up panels and connects them to the components that run them. Each builder
// creates a panel object under ui->GOPopUps, adds its component, stores the widgets that component
// needs in its fields and binds clicks to its methods. Build runs the builders, keeps each result
// in the controller and adds all four to AllPanels. The feedback panel has to exist before the
// rating panel, which stores a pointer to it. Child positions are offsets from the parent's
// middle, so negative x is left and negative y is down.
constexpr Color kText = PanelKit::kTitleColor;
constexpr Color kGrey = Color::FromRgb(0xB49A7A);
constexpr Color kCard = Color::FromRgb(0xF3E3C0);

// A video button: the film icon and its label.
Button* VideoButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                    const std::string& label) {
  // The button gets an empty label because its own text would be centred under the film icon; the
  // label below is shifted right instead. At 420 wide the icon spans x -185 to -115 and the label
  // -110 to 190, and that gap of 5 stays the same for other widths.
  Button* button = PanelsScene::PanelButton(parent, name, at, size, kOrange, "", 52);
  Icon(&button->gameObject(), "ImgVideo", "icon_video", {-size.x / 2 + 60, 0}, {70, 60});
  SceneKit::Label(&button->gameObject(), "TxtFree", label, 48, {40, 0}, {size.x - 120, 80});
  return button;
}

// The click handlers hold the panel by raw pointer. That works because the buttons are children of
// the object that carries the panel component, so they belong to the same hierarchy.
MoneyTreePanel* BuildMoneyTree(UIController* ui) {
  const Vector2 size{900, 1150};
  GameObject* object = PanelsScene::PanelObject(ui->GOPopUps, "MoneyTree", size, "MONEY TREE");
  auto* panel = object->AddComponent<MoneyTreePanel>();
  Icon(object, "ImgTree", "icon_money_tree", {-330, 360}, {130, 130});
  SceneKit::Label(object, "TxtShort", "Short of gold? Shake the tree!", 42, {70, 360}, {640, 60}, kText);

  // Gold for a video.
  Image* gold = SceneKit::Picture(object, "Gold", "", {0, 130}, {800, 300}, kCard);
  gold->cornerRadius = 28;
  // The card is a backdrop and takes no pointer hits; the button on it is the part meant for taps.
  gold->raycastTarget = false;
  Icon(&gold->gameObject(), "IconGold", "icon_gold", {-290, 50}, {110, 110});
  panel->TxtCoin = SceneKit::Label(&gold->gameObject(), "TxtCoin", "0", 80, {40, 50}, {480, 110}, kText);
  panel->BtnWatchGold = VideoButton(&gold->gameObject(), "BtnWatchGold", {0, -80}, {420, 120}, "FREE");
  panel->BtnWatchGold->onClick.AddListener([panel] { panel->OnWatchGold(); });

  // Three gems for a video, a few times in a row, then a cooldown.
  Image* gems = SceneKit::Picture(object, "Gems", "", {0, -250}, {800, 340}, kCard);
  gems->cornerRadius = 28;
  gems->raycastTarget = false;
  GameObject* g = &gems->gameObject();
  Icon(g, "IconGem", "icon_gem", {-290, 80}, {100, 100});
  // The number comes from the panel's own constant, so changing the reward changes this label too.
  // It is written once, at build time.
  SceneKit::Label(g, "TxtGem", std::to_string(MoneyTreePanel::kGemReward), 80, {40, 80}, {480, 110}, kText);
  Button* watchGem = VideoButton(g, "BtnWatchGem", {0, -50}, {420, 120}, "FREE");
  watchGem->onClick.AddListener([panel] { panel->OnWatchGem(); });
  // The component sits on the card, while the button and time label it works with are children of
  // that card. The panel reaches it through GemWatch.
  auto* cap = g->AddComponent<AdsFreeGemButtonController>();
  cap->InMoneyTree = true;
  cap->BtnWatch = watchGem;
  cap->TxtTime = SceneKit::Label(g, "TxtTime", "", 38, {0, -140}, {700, 50}, kText);
  panel->GemWatch = cap;
  // The cooldown ends with a video available again, or with the store's tick.
  AdsManager::Instance()->OnVideoAvailable.AddListener(cap, [cap] {
    // The card is inactive in the hierarchy whenever the panel is hidden, so availability changes
    // are ignored then. The ads manager must already exist when this builder runs, since its event
    // is subscribed to here.
    if (cap->gameObject().activeInHierarchy()) cap->Check();
  });

  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// One plant's card: picture, level, damage and fire rate.
void PlantCard(GameObject* parent, const std::string& name, float x, Image*& picture, Text*& level,
               Text*& damage, Text*& firerate) {
  Image* card = SceneKit::Picture(parent, name, "", {x, 90}, {380, 480}, kCard);
  card->cornerRadius = 28;
  card->raycastTarget = false;
  GameObject* c = &card->gameObject();
  // The out parameters are references to the panel's pointer fields, so these assignments fill
  // SkePlant1 and its texts for one card and the second set for the other. The first plant's icon
  // is a starting picture.
  picture = Icon(c, "SkePlant", "icon_plant_0", {0, 110}, {220, 220});
  level = SceneKit::Label(c, "TxtLevel", "", 48, {0, -40}, {340, 64}, kText);
  SceneKit::Label(c, "TxtDmgName", "Damage", 34, {-80, -115}, {170, 50}, kText);
  damage = SceneKit::Label(c, "TxtDmg", "", 40, {80, -115}, {170, 50}, kText);
  SceneKit::Label(c, "TxtFirerateName", "Fire rate", 34, {-80, -180}, {170, 50}, kText);
  firerate = SceneKit::Label(c, "TxtFirerate", "", 40, {80, -180}, {170, 50}, kText);
}

GoldenPlantPanel* BuildGoldenPlant(UIController* ui) {
  const Vector2 size{940, 1000};
  GameObject* object = PanelsScene::PanelObject(ui->GOPopUps, "GoldenPlant", size, "GOLDEN PLANT");
  auto* panel = object->AddComponent<GoldenPlantPanel>();
  // Cards 380 wide at x -220 and 220 leave 60 units between them and 60 to each side of the
  // 940-wide panel. PlantCard puts them at y 90, so they end at -150, above the buttons, whose
  // tops are at -195.
  PlantCard(object, "Free", -220, panel->SkePlant1, panel->TxtLevel1, panel->TxtDmg1, panel->TxtFirerate1);
  PlantCard(object, "Better", 220, panel->SkePlant2, panel->TxtLevel2, panel->TxtDmg2, panel->TxtFirerate2);

  panel->BtnClaim =
      PanelsScene::PanelButton(object, "BtnClaim", {-220, -260}, {340, 130}, kGreen, "CLAIM", 56);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaim(); });

  // Under the better plant: the gem price beside the video, or alone in the middle without it.
  constexpr float kGemX = -95, kWatchX = 95;
  // The group is centred under the better card, so its buttons use offsets from that card's
  // middle. With centres at -95 and 95 and a width of 180 they leave a gap of 10 and fill 370 of
  // the card's 380 units.
  GameObject* better = &RectTransform::Create("BetterOffers", object)->gameObject();
  RectTransform::Of(*better)->SetAnchoredPosition({220, -260});
  Button* watch = PanelsScene::PanelButton(better, "BtnWatch", {kWatchX, 0}, {180, 130}, kOrange, "", 40);
  Icon(&watch->gameObject(), "ImgVideo", "icon_video", {-50, 0}, {56, 48});
  SceneKit::Label(&watch->gameObject(), "TxtFree", "FREE", 38, {28, 0}, {110, 60});
  watch->onClick.AddListener([panel] { panel->OnWatch(); });
  panel->GOBtnWatch = &watch->gameObject();
  Button* gem = PanelsScene::PanelButton(better, "BtnGem", {kGemX, 0}, {180, 130}, kBlue, "", 52);
  Icon(&gem->gameObject(), "ImgGem", "icon_gem", {-40, 0}, {60, 60});
  panel->TxtGemPrice = SceneKit::Label(&gem->gameObject(), "TxtGemPrice", "", 52, {35, 0}, {90, 80});
  gem->onClick.AddListener([panel] { panel->OnBuyGem(); });
  panel->TfBtnGem = RectTransform::Of(gem->gameObject());
  // The panel gets both the button's rect and its side-by-side x, so it can return the button
  // there after centring it. This must stay the x the button was built with, hence the shared
  // constant.
  panel->StartPosBtnGem = kGemX;

  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

FeedbackPanel* BuildFeedback(UIController* ui) {
  const Vector2 size{860, 820};
  GameObject* object = PanelsScene::PanelObject(ui->GOPopUps, "Feedback", size, "FEEDBACK");
  auto* panel = object->AddComponent<FeedbackPanel>();
  // Read once, while the panel is built, and not on each click.
  panel->EMAIL_ADDRESS = SettingPanel::ReadSupportAddress();
  // The sentence is split by hand over two labels. Their 64-high boxes stand 70 apart, so a longer
  // text needs a new split.
  SceneKit::Label(object, "TxtAsk", "Tell us what would make", 46, {0, 140}, {760, 64}, kText);
  SceneKit::Label(object, "TxtAsk2", "your garden better!", 46, {0, 70}, {760, 64}, kText);
  panel->BtnSend =
      PanelsScene::PanelButton(object, "BtnSend", {0, -150}, {460, 130}, kGreen, "SEND FEEDBACK", 48);
  panel->BtnSend->onClick.AddListener([panel] { panel->OnSendFeedBack(); });
  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// Expects a finished feedback panel, because the pointer is stored as it is at this moment.
RatePanel* BuildRate(UIController* ui, FeedbackPanel* feedback) {
  const Vector2 size{860, 900};
  // The framework knows the prompt by this name: it is never handed back to after another panel.
  GameObject* object = PanelsScene::PanelObject(ui->GOPopUps, "Rating", size, "ENJOYING THE GAME?");
  auto* panel = object->AddComponent<RatePanel>();
  panel->FeedbackPanel = feedback;
  // Centres run from -240 to 240 in steps of 120, leaving 20 between stars. No click is bound to
  // them; they are decoration.
  for (int i = 0; i < 5; ++i)
    Icon(object, "Star" + std::to_string(i), "icon_star", {-240.0f + 120 * i, 150}, {100, 100});
  SceneKit::Label(object, "TxtAsk", "Rate us in the store!", 46, {0, 30}, {760, 64}, kText);
  panel->BtnRate = PanelsScene::PanelButton(object, "BtnRate", {0, -130}, {440, 130}, kGreen, "RATE NOW", 52);
  panel->BtnRate->onClick.AddListener([panel] { panel->OnRate(); });
  panel->BtnFeedback =
      PanelsScene::PanelButton(object, "BtnFeedback", {0, -290}, {440, 110}, kGrey, "NOT REALLY", 44);
  panel->BtnFeedback->onClick.AddListener([panel] { panel->OnFeedback(); });
  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

}  // namespace

// Calling this twice would build a second set of panels and overwrite the fields, while AllPanels
// would still list the first set as well.
void Build(UIController* ui) {
  ui->MoneyTreePanel = BuildMoneyTree(ui);
  ui->GoldenPlantPanel = BuildGoldenPlant(ui);
  ui->FeedbackPanel = BuildFeedback(ui);
  ui->RatePanel = BuildRate(ui, ui->FeedbackPanel);
  // The list type is spelled out because the four pointers have different types, from which no
  // common element type could be deduced.
  for (PanelUIController* panel : std::initializer_list<PanelUIController*>{
           ui->MoneyTreePanel, ui->GoldenPlantPanel, ui->RatePanel, ui->FeedbackPanel})
    ui->AllPanels.push_back(panel);
}

}  // namespace RewardTreePanels
