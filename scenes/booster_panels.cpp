// The booster panels' look: the time bar, the add-time line, the free, video and gem buttons; the offline
// panel with its two multiplier buttons.
#include "scenes/booster_panels.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/panel_kit.h"
#include "scenes/scene_kit.h"
#include "ui/ads_button_controller.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/offline_reward_panel.h"
#include "ui/slow_down_panel.h"
#include "ui/ui_controller.h"

namespace BoosterPanelsScene {

namespace {

// Creates six pop-up panels, wires their buttons, and stores them on the UIController and in its
// AllPanels list. Four boosters share the BuildBooster template; the fast-plants and offline
// panels have builders of their own because their fields and handlers differ. BuildCommon and
// BuildPaid supply the parts that the booster panels have in common. Build runs it all and last
// connects the main screen's buttons, so those must exist beforehand.
constexpr Vector2 kPanelSize{900, 1100};
constexpr Color kBarFill = Color::FromRgb(0x59B7F2);
// The free button, the paid pair and the unlock text share this row. The free button spans x -190
// to 190 and the paid ones -370 to -30 and 30 to 370, so they overlap if shown together.
constexpr float kButtonsY = -330;
constexpr float kWatchX = 200, kGemX = -200;

using PanelKit::Caption;
using PanelKit::Chunky;
using PanelKit::CloseButton;
using PanelKit::Icon;
using PanelKit::kBarBack;
using PanelKit::kGreen;
using PanelKit::kOrange;
using PanelKit::PanelShell;
using PanelKit::Rounded;

// What every booster panel shows: icon, add-time line, time bar and clock, the use effect.
template <class Panel>
void BuildCommon(Panel* panel, GameObject* object, const std::string& icon) {
  Icon(object, "ImgIcon", icon, {0, 250}, {220, 220});
  panel->TxtAddTime = Caption(object, "TxtAddTime", "", 48, {0, 90}, {800, 70});
  // The bar's left end is placed by hand: with its pivot on the left edge, half the full width to
  // the left of centre lines it up with the backing.
  const float left = -BoosterPanel::kBarWidth / 2, y = -20;
  // The backing is 12 wider than a full bar, which leaves a rim of 6 units at each end.
  Image* back = Rounded(object, "BarBack", {0, y}, {BoosterPanel::kBarWidth + 12, 64}, kBarBack, 30);
  back->raycastTarget = false;
  RectTransform* bar = RectTransform::Create("ImgProcess", object);
  // With the pivot on the left edge, a change of width moves the right end and leaves the left one
  // in place. The bar starts at width 0, which is empty.
  bar->SetPivot({0, 0.5f});
  bar->SetAnchoredPosition({left, y});
  bar->SetSize({0, BoosterPanel::kBarHeight});
  panel->ImgProcess = bar->gameObject().AddComponent<Image>();
  panel->ImgProcess->color = kBarFill;
  panel->ImgProcess->cornerRadius = 26;
  panel->ImgProcess->raycastTarget = false;
  panel->TxtTimeLeft = SceneKit::Label(object, "TxtTimeLeft", "00:00", 44, {0, y}, {300, 60});
  // A radius of 150 on a 300-unit square gives a disc. It shares the icon's centre and is created
  // after it, so it draws over the icon.
  Image* effect = Rounded(object, "GOEffectUse", {0, 250}, {300, 300}, Color{1, 0.95f, 0.5f, 0.5f}, 150);
  effect->raycastTarget = false;
  panel->GOEffectUse = &effect->gameObject();
  panel->GOEffectUse->SetActive(false);
}

// The video and gem buttons in a group, with the watch button's daily cap.
GameObject* BuildPaid(GameObject* panel, int gems, Button*& watch, Button*& buy,
                      ::AdsButtonController*& ads) {
  // The buttons and the cap controller come back through reference parameters, which lets a caller
  // pass its panel's own fields. Everything hangs under one group, so switching the returned
  // object off hides the whole offer.
  GameObject* group = &RectTransform::Create("NotFree", panel)->gameObject();
  buy = Chunky(group, "BtnBuy", {kGemX, kButtonsY}, {340, 140}, kGreen, "", 56);
  Icon(&buy->gameObject(), "ImgGem", "icon_gem", {-60, 0}, {70, 70});
  // The price is written once, at build time, from the number passed in; a price that changed
  // during play would need this label updated.
  SceneKit::Label(&buy->gameObject(), "TxtPrice", std::to_string(gems), 60, {40, 0}, {120, 90});
  watch = Chunky(group, "BtnWatch", {kWatchX, kButtonsY}, {340, 140}, kOrange, "", 56);
  Icon(&watch->gameObject(), "ImgVideo", "icon_video", {-80, 0}, {80, 70});
  SceneKit::Label(&watch->gameObject(), "TxtFree", "FREE", 56, {40, 0}, {180, 90});
  ads = GameObject::Create("AdsButton", group)->AddComponent<::AdsButtonController>();
  ads->BtnWatch = watch;
  ads->BtnGem = buy;
  // Must equal the x given to the gem button above, so both use the same constant.
  ads->PosBtnGemX = kGemX;
  ads->TxtTime = Caption(group, "TxtTime", "", 36, {kWatchX, kButtonsY - 100}, {440, 50});
  return group;
}

template <class Panel>
Panel* BuildBooster(UIController* ui, const std::string& name, const std::string& title,
                    const std::string& icon, bool adsButton, Button*& freeButton, GameObject*& notRunning) {
  // The free button and the "Not active" label go back through references because each panel class
  // names those fields differently, for example BtnAngryFree and BtnAutoMergeFree. The caller
  // stores them.
  GameObject* object = PanelShell(ui->GOPopUps, name, kPanelSize, title);
  auto* panel = object->AddComponent<Panel>();
  // Follows adsButton, so the slow-zombies panel gets false here although it has a watch button
  // too.
  panel->IsVideoContainPanel = adsButton;
  BuildCommon(panel, object, icon);
  notRunning = &Caption(object, "TextNotActive", "Not active", 40, {0, -100}, {600, 60})->gameObject();
  panel->TxtUnlock = Caption(object, "TxtUnlock", "", 48, {0, kButtonsY}, {800, 80});

  panel->Free = &RectTransform::Create("Free", object)->gameObject();
  freeButton = Chunky(panel->Free, "BtnFree", {0, kButtonsY}, {380, 140}, kGreen, "FREE", 60);
  freeButton->onClick.AddListener([panel] { panel->OnBuyFree(); });
  // A new panel starts with the paid offer active and the free one hidden.
  panel->Free->SetActive(false);

  ::AdsButtonController* ads = nullptr;
  // The cap controller is always built and first kept in a local, since one panel has to drop it
  // again.
  panel->NotFree = BuildPaid(object, BoosterPanel::kGemPrice, panel->BtnWatch, panel->BtnBuy, ads);
  // This is an ordinary if, so both branches are compiled for each panel type. A class used with
  // this template needs an AdsButtonController member even when adsButton is false.
  if (adsButton) {
    panel->AdsButtonController = ads;
  } else {
    // No video cap on this panel: the watch button is offered whenever a video can play.
    GameObject::Destroy(&ads->gameObject());
  }
  panel->BtnWatch->onClick.AddListener([panel] { panel->OnWatch(); });
  panel->BtnBuy->onClick.AddListener([panel] { panel->OnBuy(); });
  panel->BtnClose = CloseButton(object, kPanelSize);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  ui->AllPanels.push_back(panel);
  return panel;
}

// Follows the same layout as BuildBooster with three differences: there is no "Not active" label,
// the free button sits directly on the panel instead of in a Free group, and the free and watch
// handlers take an argument.
FastGenPanel* BuildFast(UIController* ui) {
  GameObject* object = PanelShell(ui->GOPopUps, "FastGen", kPanelSize, "FAST PLANTS");
  auto* panel = object->AddComponent<FastGenPanel>();
  panel->IsVideoContainPanel = true;
  BuildCommon(panel, object, "icon_fast_gen");
  panel->TxtUnlock = Caption(object, "TxtUnlock", "", 48, {0, kButtonsY}, {800, 80});
  panel->BtnFree = Chunky(object, "BtnFree", {0, kButtonsY}, {380, 140}, kGreen, "FREE", 60);
  panel->BtnFree->onClick.AddListener([panel] { panel->OnBuyDone(true); });
  panel->BtnFree->gameObject().SetActive(false);
  // The references bind straight to the panel's fields, so BtnWatch and BtnBuy are set once this
  // returns and the listeners below can use them.
  panel->NotFree =
      BuildPaid(object, FastGenPanel::kGemPrice, panel->BtnWatch, panel->BtnBuy, panel->AdsButtonController);
  panel->BtnWatch->onClick.AddListener([panel] { panel->OnWatch(true); });
  panel->BtnBuy->onClick.AddListener([panel] { panel->OnBuy(); });
  panel->BtnClose = CloseButton(object, kPanelSize);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  ui->AllPanels.push_back(panel);
  return panel;
}

// Gold earned away is offered three ways: x3 for gems, x2 for a video, or a plain claim. There is
// no close button, so the player leaves through one of those choices.
OfflineRewardPanel* BuildOffline(UIController* ui) {
  const Vector2 size{900, 1100};
  GameObject* object = PanelShell(ui->GOPopUps, "OfflineReward", size, "WELCOME BACK!");
  auto* panel = object->AddComponent<OfflineRewardPanel>();
  panel->IsVideoContainPanel = true;
  panel->AutoClose = false;  // gold earned away waits for the player's choice
  Caption(object, "TxtWhileAway", "Your garden earned while you were away", 40, {0, 280}, {800, 60});
  Icon(object, "IconGold", "icon_gold", {-170, 140}, {110, 110});
  panel->TxtGold = Caption(object, "TxtGold", "0", 80, {60, 140}, {400, 110});

  GameObject* area = &RectTransform::Create("ClaimArea", object)->gameObject();
  auto* anim = area->AddComponent<Animator>();
  for (const char* state : {"IdleWatch", "IdleClaim", "ShowClaim"}) anim->AddState(state, 0.3f, true);
  // Unscaled time keeps the button animation running even when the game's time scale is zero.
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  panel->AnimShowBtnClaim = anim;
  // The three choices are children of the animated area, so the Animator on it can reach them; the
  // gold figure and the closing text stay outside.
  panel->BtnX3 = Chunky(area, "BtnX3", {kGemX, -80}, {340, 140}, kGreen, "", 52);
  Icon(&panel->BtnX3->gameObject(), "ImgGem", "icon_gem", {-120, 0}, {60, 60});
  panel->TxtX3 = SceneKit::Label(&panel->BtnX3->gameObject(), "TxtX3", "Get x3", 48, {30, 10}, {240, 70});
  SceneKit::Label(&panel->BtnX3->gameObject(), "TxtPrice", std::to_string(OfflineRewardPanel::kGemPrice), 30,
                  {30, -42}, {240, 40});
  panel->BtnX2 = Chunky(area, "BtnX2", {kWatchX, -80}, {340, 140}, kOrange, "", 52);
  Icon(&panel->BtnX2->gameObject(), "ImgVideo", "icon_video", {-120, 0}, {70, 60});
  panel->TxtX2 = SceneKit::Label(&panel->BtnX2->gameObject(), "TxtX2", "Get x2", 48, {30, 0}, {240, 70});
  panel->BtnClaim = Chunky(area, "BtnClaim", {0, -280}, {380, 120}, kGreen, "CLAIM", 56);
  panel->TxtCloseTime = Caption(object, "TxtCloseTime", "", 40, {0, -400}, {700, 60});
  auto* ads = GameObject::Create("AdsButton", object)->AddComponent<::AdsButtonController>();
  // The cap controller sees the x2 button as its watch button and the x3 button as its gem button,
  // so the video limit falls on x2.
  ads->BtnWatch = panel->BtnX2;
  ads->BtnGem = panel->BtnX3;
  ads->PosBtnGemX = kGemX;
  ads->TxtTime = Caption(object, "TxtTime", "", 36, {kWatchX, -180}, {440, 50});
  panel->AdsButtonController = ads;
  panel->BtnX2->onClick.AddListener([panel] { panel->OnX2(); });
  panel->BtnX3->onClick.AddListener([panel] { panel->OnX3(); });
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaimBtn(); });
  ui->AllPanels.push_back(panel);
  return panel;
}

}  // namespace

void Build(UIController* ui) {
  // Both locals are overwritten by each BuildBooster call, so their values must be copied into the
  // panel before the next one is built.
  Button* free = nullptr;
  GameObject* label = nullptr;
  AngryPanel* angry = BuildBooster<AngryPanel>(ui, "Angry", "ANGRY PLANTS", "icon_angry", true, free, label);
  angry->BtnAngryFree = free, angry->TextAngry = label;
  DoubleRichPanel* rich =
      BuildBooster<DoubleRichPanel>(ui, "DoubleRich", "DOUBLE GOLD", "icon_double_rich", true, free, label);
  rich->BtnDoubleRichFree = free, rich->TextDoubleRich = label;
  AutoMergePanel* merge =
      BuildBooster<AutoMergePanel>(ui, "AutoMerge", "AUTO MERGE", "icon_auto_merge", true, free, label);
  merge->BtnAutoMergeFree = free, merge->TextAutoMerge = label;
  // The false leaves this panel without a cap controller; the other three pass true.
  SlowDownPanel* slow =
      BuildBooster<SlowDownPanel>(ui, "SlowDown", "SLOW ZOMBIES", "icon_slow", false, free, label);
  slow->BtnSlowDownFree = free, slow->TextSlowDown = label;
  FastGenPanel* fast = BuildFast(ui);
  ui->AngryPanel = angry;
  ui->DoubleRichPanel = rich;
  ui->AutoMergePanel = merge;
  ui->SlowDownPanel = slow;
  ui->FastGenPanel = fast;
  ui->OfflineRewardPanel = BuildOffline(ui);

  ui->BtnAngry->onClick.AddListener([angry] { angry->OnOpenNormal(); });
  ui->BtnDoubleRich->onClick.AddListener([rich] { rich->OnOpenNormal(); });
  ui->BtnAutoMerge->onClick.AddListener([merge] { merge->OnOpenNormal(); });
  ui->BtnSlowDown->onClick.AddListener([slow] { slow->OnOpenNormal(); });
  // Fast plants opens through OnOpenNotFree, where the other four buttons call OnOpenNormal.
  ui->BtnFastGen->onClick.AddListener([fast] { fast->OnOpenNotFree(); });
}

}  // namespace BoosterPanelsScene
