// The main screen's behaviour: counters and their fly-in, quick-buy, button locks, start-up.
#include "ui/ui_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>

#include "battlefield/gameplay_controller.h"
#include "battlefield/spawnable_item.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input_queue.h"
#include "engine/launch_settings.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/format_constants.h"
#include "player/tool_helper.h"
#include "player/vibration.h"
#include "shell/language.h"
#include "shell/loading_controller.h"
#include "shell/saturating.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/daily_mission_item.h"
#include "ui/double_rich_panel.h"
#include "ui/drone_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/lab_research_panel.h"
#include "ui/locked_button_look.h"
#include "ui/map_select_panel.h"
#include "ui/mission_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/notice_ui.h"
#include "ui/panel_ui_controller.h"
#include "ui/slow_down_panel.h"
#include "ui/text_gold.h"
#include "ui/tutorial_controller.h"
#include "ui/tutorial_item.h"
#include "ui/unlock_slot_panel.h"

namespace {
constexpr float kFlySpeed = 1.5f;
constexpr double kGarbageInterval = 300;  // seconds of real time

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetText(Text* label, std::string text) {
  if (label) label->text = std::move(text);
}
// Drops the depth, as the icon flights work in the plane; a null transform gives the origin.
Vector2 WorldXY(const Transform* transform) {
  if (!transform) return {};
  Vector3 p = transform->position();
  return {p.x, p.y};
}
// Stage indices count from 0; the player reads them from 1.
std::string UnlockAt(int stageIndex) {
  // A key with no text comes back unchanged, which is what the test below relies on. Stage index 5
  // fills the placeholder with 6.
  std::string text = Language::GetKey("TEXT_UNLOCK_AT");
  if (text == "TEXT_UNLOCK_AT") text = "Unlock at stage {0}";  // no language file loaded
  return Language::Format(text, {std::to_string(stageIndex + 1)});
}
void SetLocked(LockedButtonLook* look, bool locked, std::string notice = "") {
  if (look) look->SetLocked(locked, std::move(notice));
}
// What a press on a locked booster button says: the booster panels' own lock text.
std::string BoosterLockNotice(int stageIndex) {
  return "Unlock at Stage " + std::to_string(stageIndex + 1);
}
}  // namespace

// The text is kept in Value even when no label is bound, so it can still be read or printed
// without a scene.
BoundLabel& BoundLabel::operator=(std::string text) {
  Value = std::move(text);
  if (Label) Label->text = Value;
  return *this;
}

std::ostream& operator<<(std::ostream& os, const BoundLabel& label) {
  return os << label.Value;
}

double UIController::QuickBuyPlantCost() const {
  return gpc()->PlantPrice(dm()->QuickBuyLevelPlant());
}
double UIController::HighestPlantCost() const {
  return gpc()->PlantPrice(dm()->HighestCanBuyLevelPlant());
}

void UIController::OpenUnlockSlotPanel(int slotId) {
  if (UnlockSlotPanel) {
    UnlockSlotPanel->OnOpen();
    return;
  }
  Debug::Log("Unlock slot panel requested for slot " + std::to_string(slotId));
}

void UIController::PanelRequested(std::string_view panel) {
  Debug::Log(std::string(panel) + " requested");
}

// The result tells the caller whether the request was used up by a panel or is still free for
// something else.
bool UIController::CloseTopPanel() {
  // Opening a panel closes the others, so at most one is open.
  for (PanelUIController* panel : Panels)
    if (panel->IsOpen) {
      panel->OnClose();
      return true;
    }
  return false;
}

void UIController::Start() {
  // A second call does nothing once the overlay exists. The overlay stays up until IStartUI has
  // prepared the screen and hides it.
  if (LoadingController || !gpr()->PfLoading) return;
  LoadingController = Quorvane::Tools::SmartPool::Instance()->Spawn(gpr()->PfLoading, {0, 0, 0});
  if (auto* overlay = LoadingController->GetComponent<::LoadingController>()) overlay->Init();
  SetActive(LoadingController, true);
}

void UIController::StartUI() {
  // Read before the coroutine starts, because IStartUI uses it to decide on the test zone and
  // DevKey ignores keys without it.
  DevMode = Engine::Current().GetService<LaunchSettings>().dev;
  StartCoroutine(IStartUI(), "UIController.IStartUI");
}

Routine UIController::IStartUI() {
  const int width = Platform::ScreenWidth(), height = Platform::ScreenHeight();
  // The cast keeps the ratio from being cut to a whole number, and the height test guards the
  // division. A 1080 by 1920 screen gives 0.5625 and keeps the scene's setting; 1200 by 1920 gives
  // 0.625 and scales by height.
  if (ScreenScaler && height > 0 && static_cast<float>(width) / static_cast<float>(height) >= 0.6f)
    ScreenScaler->matchWidthOrHeight = 1;
  co_await NextFrame();

  // The button list has to be filled before CheckButtons runs below, since that may call
  // DisableAllButtons, which walks this list.
  BtnsUI.clear();
  if (MainCanvas) MainCanvas->gameObject().GetComponentsInChildren(BtnsUI);
  // The counters start level with the saved balances. Otherwise the first change would count the
  // whole balance as a gain and send icons flying for it.
  LastGold = dm()->Gold();
  LastGem = dm()->Gem();
  ShowGold();
  ShowGem();
  UpdateAngryBtn();
  UpdateFastGenBtn();
  UpdateDoubleRichBtn();
  UpdateAutoMergeBtn();
  UpdateSlowDownBtn();
  CheckBtnMission();
  for (BoosterPanel* panel :
       std::initializer_list<BoosterPanel*>{AngryPanel, DoubleRichPanel, AutoMergePanel, SlowDownPanel})
    if (panel) panel->OnTextChange();
  GenerateBGChapter();
  CheckButtons();
  CheckFlip();
  OnDailyMissionItemUIInit();

  const auto& devices = gpr()->TestDevice;
  const bool testDevice =
      std::find(devices.begin(), devices.end(), Platform::DeviceUniqueIdentifier()) != devices.end();
  SetActive(GOTestZone, DevMode && testDevice);  // a cheat panel: developer builds on listed devices only

  if (dm()->CheckCalcOfflineTime) {
    // Cleared before the calculation, so the same time away is not counted again if the start-up
    // runs once more.
    dm()->CheckCalcOfflineTime = false;
    dm()->CalcOfflineTime(dm()->OfflineSeconds);
  }
  dm()->StartUpdateTimer();
  StartCoroutine(ClearGarbage(), "UIController.ClearGarbage");
  sc()->Init(dm()->GD.SFXOn, dm()->GD.BGMOn);
  // Time left on the booster from the saved state means it has to be picked up again rather than
  // wait for a new press.
  if (dm()->TimeFastGen() > 0) gpc()->StartFastGen(true);
  SetActive(LoadingController, false);
  co_await NextFrame();
  TestResetText();
}

Routine UIController::ClearGarbage() {
  for (;;) {
    // Waits first, so the first release comes 300 seconds after start-up; it then repeats for as
    // long as the coroutine lives.
    co_await RealSeconds(kGarbageInterval);
    Platform::ReleaseFreeMemory();
  }
}

void UIController::ShowGold() {
  SetText(TxtGold, ToolHelper::FormatDouble(LastGold));
}
void UIController::ShowGem() {
  SetText(TxtGem, Constants::FormatNum(LastGem));
}

void UIController::AddGold(double amount, Vector3 at, bool show, bool spawn, Vector3 txt) {
  // Both fields are set before the balance changes, because OnGoldChange reads them to choose
  // where the icons start and whether they are visible. They keep their values afterwards, so a
  // later change that sets neither reuses them.
  ShowGoldUI = show;
  ShowGoldPos = {at.x, at.y};
  dm()->SetGold(dm()->Gold() + amount);
  if (spawn) ShowGoldText(amount, txt);
}

// Leaves the balance alone: it records where the icons should start and shows the text, while
// AddGold also adds the amount.
void UIController::ShowGoldEarned(const GoldEarned& earned) {
  ShowGoldUI = earned.Show;
  ShowGoldPos = {earned.At.x, earned.At.y};
  ShowGoldText(earned.Amount, earned.TextAt);
}

void UIController::ShowGoldText(double amount, Vector3 at) {
  sc()->PlaySound("coin");
  if (!PfTextGold) return;
  GameObject* text = gpr()->SpawnSomething(PfTextGold, at, 0, 2, nullptr, false);
  if (!text) return;
  // The text appends " x2" itself while double rich runs, so it is handed the base gain.
  if (auto* gain = text->GetComponent<TextGold>())
    gain->SetText(dm()->GD.DoubleRiching ? amount / 2 : amount, true, false);
  if (MainCanvas) {
    // Placed in front of the camera now: until a frame is drawn (or at all, headless) it may not be yet.
    ::Canvas::AlignCanvases(Engine::Current(), Camera::MainView());
    text->transform().SetParent(&MainCanvas->transform(), true);
  }
  // Set after the parenting, since keeping the world placement under a scaled canvas can change
  // the local scale.
  text->transform().SetLocalScale({1, 1, 1});
}

void UIController::AddGem(int gem, Vector2 pos, bool show) {
  // As in AddGold, the flight's settings must be in place before the gem balance changes.
  ShowGemUI = show;
  ShowGemPos = pos;
  dm()->SetGem(dm()->Gem() + gem);
  sc()->PlaySound("gem");
}

void UIController::OnGoldChange() {
  // Runs for gains and spending alike, since either can change whether the shown plant is
  // affordable.
  OnUpdateBtnAddPlant();
  const double gold = dm()->Gold();
  // Spending, an unchanged balance or a scene without the icon parts moves the counter straight to
  // the balance. Only a gain with both parts present goes on to the flight.
  if (gold <= LastGold || !PfSpawnItem || !TfIconGold) {
    LastGold = gold;
    ShowGold();
    return;
  }
  // The upper bound is exclusive, so 5 or 6 icons fly. LastGold is the shown amount and trails the
  // real balance until they land: a gain of 600 over 5 icons adds 120 per landing.
  const int count = Random::Cosmetic().Range(5, 7);
  const double share = (gold - LastGold) / count;
  SpawnSomething(
      SrIconGold, count, kFlySpeed, ShowGoldPos, WorldXY(TfIconGold),
      [this] {
        LastGold = dm()->Gold();
        ShowGold();
      },
      [this, share] {
        LastGold += share;
        ShowGold();
        if (ShowGoldUI) Vibration::Vibrate(20);
      },
      ShowGoldUI, false);
  // Exact again even if the flight was cut short.
  Tween::DelayedCall(
      2,
      [this] {
        LastGold = dm()->Gold();
        ShowGold();
      },
      true)
      .SetTarget(&gameObject());
}

void UIController::OnGemChange() {
  OnUpdateBtnAddPlant();
  const int gem = dm()->Gem();
  if (gem <= LastGem || !PfSpawnItem || !TfIconGem) {
    LastGem = gem;
    ShowGem();
    return;
  }
  const int count = Random::Cosmetic().Range(5, 7);
  // Whole-number division drops the remainder: 13 gems over 5 icons add 2 each, 10 in all, and a
  // gain of 3 adds 0 each. The closing callback and the delayed call below set the counter to the
  // exact balance.
  const int share = (gem - LastGem) / count;
  SpawnSomething(
      SrIconGem, count, kFlySpeed, ShowGemPos, WorldXY(TfIconGem),
      [this] {
        LastGem = dm()->Gem();
        ShowGem();
      },
      [this, share] {
        LastGem += share;
        ShowGem();
        if (ShowGemUI) Vibration::Vibrate(20);
      },
      ShowGemUI, false);
  Tween::DelayedCall(
      2,
      [this] {
        LastGem = dm()->Gem();
        ShowGem();
      },
      true)
      .SetTarget(&gameObject());
}

// Strings and callbacks are taken by value because the coroutine goes on running after the
// caller's arguments are gone. One icon is launched per frame, and the final callback waits for
// the last of them.
Routine UIController::ISpawnSomething(std::string sprite, int qty, float speed, Vector2 from, Vector2 to,
                                      std::function<void()> callback, std::function<void()> itemCallback,
                                      bool show, bool particle) {
  std::vector<RoutineHandle> flights;
  for (int i = 0; i < qty; ++i) {
    GameObject* object = Quorvane::Tools::SmartPool::Instance()->Spawn(PfSpawnItem, {from.x, from.y, 0});
    auto* item = object ? object->GetComponent<SpawnableItem>() : nullptr;
    if (item) {
      // A hidden flight is scaled to nothing rather than skipped, so its item callbacks still
      // count the shown amount up.
      const float scale = show ? 1.0f : 0.0f;
      object->transform().SetLocalScale({scale, scale, 1});
      SetActive(item->Particle, particle);
      // With particles on, the image is made fully transparent and the particle object is seen in
      // its place.
      if (item->Img) item->Img->color = particle ? Color{1, 1, 1, 0} : Color::white();
      flights.push_back(item->StartCoroutine(item->IMove(sprite, to.x, to.y, speed, itemCallback)));
    }
    co_await NextFrame();
  }
  // Flights may end in any order; one that has already ended passes at once. If no icon could be
  // spawned the list is empty and the final callback still runs, which brings the counter up to
  // date.
  for (const RoutineHandle& flight : flights) co_await Until([flight] { return !flight.IsRunning(); });
  if (callback) callback();
}

void UIController::SpawnSomething(std::string sprite, int qty, float speed, Vector2 from, Vector2 to,
                                  std::function<void()> callback, std::function<void()> itemCallback,
                                  bool show, bool particle) {
  StartCoroutine(ISpawnSomething(std::move(sprite), qty, speed, from, to, std::move(callback),
                                 std::move(itemCallback), show, particle),
                 "UIController.ISpawnSomething");
}

void UIController::OnUpdateBtnAddPlant() {
  // The refresh comes 0.05 seconds later, so the button's price and state can briefly trail the
  // balance. OnAddPlant therefore checks the price again.
  Tween::DelayedCall(
      0.05f, [this] { RefreshBtnAddPlant(); }, true)
      .SetTarget(&gameObject());
}

void UIController::RefreshBtnAddPlant() {
  plantIndexBtnQuickBuy = dm()->HighestCanBuyLevelPlant();
  plantPriceQuickBuy = HighestPlantCost();
  // Level 0 means there is no highest buyable plant to offer, so both level and price fall back to
  // the quick-buy plant. The two must change together, as OnAddPlant buys the level stored here.
  if (plantIndexBtnQuickBuy == 0) {
    plantIndexBtnQuickBuy = dm()->QuickBuyLevelPlant();
    plantPriceQuickBuy = QuickBuyPlantCost();
  }
  SetText(TxtQuickBuyPlantCost, ToolHelper::FormatDouble(plantPriceQuickBuy));
  SetText(TxtQuickBuyPlantLevel, "");
  if (ImgQuickBuyPlantIcon)
    ImgQuickBuyPlantIcon->sprite = "icon_plant_" + std::to_string(plantIndexBtnQuickBuy);
  // Until the first game is done the button stays locked however much gold there is.
  if (BtnAddPlant) BtnAddPlant->interactable = plantPriceQuickBuy <= dm()->Gold() && dm()->GD.DoneHardTut;
}

bool UIController::QuickBuyInteractable() const {
  // A scene without the button counts as able to buy, so callers are not held up by a missing
  // widget.
  return !BtnAddPlant || BtnAddPlant->interactable;
}

bool UIController::PanelOpen() const {
  return std::any_of(Panels.begin(), Panels.end(), [](const PanelUIController* p) { return p->IsOpen; });
}

bool UIController::PopUpsShown() const {
  // Tests the whole hierarchy: a pop-up root that is active itself but sits under a hidden parent
  // does not count as shown.
  return GOPopUps && GOPopUps->activeInHierarchy();
}

void UIController::ShowQuickBuyHint() {
  SetActive(GOHandTapQuickBuy, true);
}

void UIController::OnStageStart(int stage) {
  // Labels are one above the index: stage index 4 shows 4 before, 5 current and 6 after. At
  // kLastStage the limit makes the last label equal the current one.
  TxtStageCurrent = std::to_string(stage + 1);
  TxtStageBefore = std::to_string(stage);
  // A win at the last stage plays it again, so the next label never names a stage past it.
  TxtStageAfter = std::to_string(std::min(stage + 1, kLastStage) + 1);
  SetStageTimeline();
}

void UIController::OnBanner(FieldBanner banner, bool shown) {
  ShowBanner(banner == FieldBanner::WaveCleared ? AnimSuccess : AnimDefeat, shown);
}

void UIController::OnWaveCleared() {
  if (ShowingBtn) StopShowBtn();
}

void UIController::OnWaveLost() {
  // Losses are not counted while the offer is already on show.
  if (ShowingBtn) return;
  GameData& gd = dm()->GD;
  gd.CountLoseShowBtn = SaturatingAdd(gd.CountLoseShowBtn, 1);
  // The third counted loss brings up the button and starts the count over. OnWaveCleared leaves
  // the count alone, so a win between two losses does not restart it there.
  if (gd.CountLoseShowBtn > 2) {
    gd.CountLoseShowBtn = 0;
    ShowBtn();
  }
}

void UIController::OnChapterChange(ChapterChangeStep step) {
  switch (step) {
    case ChapterChangeStep::CloudIn:
      PlayCloud("in");
      break;
    case ChapterChangeStep::NewGround:
      GenerateBGChapter();
      break;
    case ChapterChangeStep::CloudOut:
      PlayCloud("out");
      break;
  }
}

void UIController::OnFastGenChange(const FastGenDisplay& shown) {
  // The values are kept here as well as handed to the panel, so they are up to date even when no
  // panel is bound.
  FastGenActiveLook = shown.Active;
  PrgFastGenActive = shown.Ring;
  TxtFastGenTimeLeft = shown.TimeLeft;
  FastGenPanelTimeLeft = shown.PanelTimeLeft;
  FastGenPanelBarWidth = shown.PanelBarWidth;
  if (FastGenPanel) FastGenPanel->ShowTimeLeft(shown.PanelTimeLeft, shown.PanelBarWidth);
  if (!shown.Active) UpdateFastGenBtn();
}

void UIController::OnAddPlant() {
  // The shown price may lag a buy made a moment ago; the level's own price never does.
  const double price = gpc()->PlantPrice(plantIndexBtnQuickBuy);
  if (dm()->Gold() < price) return;
  // The plant is placed first and paid for afterwards, so a full field costs nothing. The price
  // was read before placing it, which makes the amount checked above the same as the amount
  // charged even if buying changes the plant's price.
  if (!gpc()->AddPlant(PlantShowUpType::Straight, plantIndexBtnQuickBuy, true)) {
    nu()->ShowNotice("Not enough space!");
    return;
  }
  dm()->SetGold(dm()->Gold() - price);
}

void UIController::OnBuyPlantDisable() {
  // No offer may open over a running tutorial step, whose overlay has to keep the player's
  // attention.
  if (tc()->TutContentShowing()) return;
  // An offer helps only when gold is what is missing. With enough gold, or with no free grid to
  // put a plant on, the press is ignored.
  if (dm()->Gold() >= QuickBuyPlantCost() || !gpc()->GetFreeGridPlant()) return;
  // Either offer, with equal chance; a scene without one of them always shows the other.
  const bool tree = MoneyTreePanel && (!DronePanel || Random::Range(0, 2) == 1);
  if (tree)
    MoneyTreePanel->OnOpen();
  else if (DronePanel)
    DronePanel->OnOpen();
}

void UIController::CheckBtnMission() {
  if (BtnMission)
    BtnMission->interactable = dm()->CurrentStage() >= gpr()->UnlockButtonConfig.MissionUnlockStage;
}

void UIController::OnBtnMissionDisable() {
  nu()->ShowNotice("Missions is unlock at stage " +
                   std::to_string(gpr()->UnlockButtonConfig.MissionUnlockStage + 1));
}

void UIController::SetBadge(GameObject* holder, Text* badge, int count) {
  // A count of zero hides the badge; its text is still updated, so it is right when shown again.
  SetActive(holder, count > 0);
  SetText(badge, std::to_string(count));
}
void UIController::UpdateAngryBtn() {
  SetBadge(GOTextAngryQty, TxtAngryBoostQty, dm()->BoostAngry());
}
void UIController::UpdateFastGenBtn() {
  SetBadge(GOTextFastGenQty, TxtFastGenBoostQty, dm()->BoostFastGen());
}
void UIController::UpdateDoubleRichBtn() {
  SetBadge(GOTextDoubleRichQty, TxtDoubleRichBoostQty, dm()->BoostDoubleRich());
}
void UIController::UpdateAutoMergeBtn() {
  SetBadge(GOTextAutoMergeQty, TxtAutoMergeBoostQty, dm()->BoostAutoMerge());
}
void UIController::UpdateSlowDownBtn() {
  SetBadge(GOTextSlowDownQty, TxtSlowDownBoostQty, dm()->BoostSlowDown());
}

void UIController::SetProcessFastGen(float fraction) {
  ProcessFastGen = fraction;
  if (PrgFastGen) PrgFastGen->SetFillAmount(fraction);
}

void UIController::ShowBtnFastGift() {
  // Clearing the material removes the grey look that SetFastGiftLocked puts on the same three
  // images.
  for (Image* image : {ImgBtnFastGen1, imgBtnFastGen2, SkeBtnFastGen1})
    if (image) image->material = nullptr;
  SetText(TxtBtnFastGenUnlock, "");
  SetLocked(LockFastGen, false);
  // While fast gen time is still running the label is left as it is.
  if (dm()->TimeFastGen() <= 0) SetActive(GOTextBtnFastGen, true);
}

void UIController::SetFastGiftLocked(bool locked) {
  const std::string unlockAt = UnlockAt(gpr()->UnlockButtonConfig.FastGiftUnlockStage);
  if (locked) {
    for (Image* image : {ImgBtnFastGen1, imgBtnFastGen2, SkeBtnFastGen1})
      if (image) image->material = MtGrey2;
    SetText(TxtBtnFastGenUnlock, unlockAt);
    SetLocked(LockFastGen, true, BoosterLockNotice(gpr()->UnlockButtonConfig.FastGiftUnlockStage));
    SetActive(GOTextBtnFastGen, false);
  } else {
    ShowBtnFastGift();
  }
}

// Works everything out afresh from the saved state, so it can be called again after any change of
// stage, booster or research. The tutorial lock at the end must stay last, because the steps
// before it set buttons by stage.
void UIController::CheckButtons() {
  const GameData& gd = dm()->GD;
  const UnlockButtonConfig& unlock = gpr()->UnlockButtonConfig;
  const int stage = gd.CurrentStage;
  OnUpdateBtnAddPlant();
  SetActive(GOBtnFreeGems, true);

  // If either research is cooling down, the remaining time takes the place of the LAB label.
  const bool researching = gd.LabResearch.Auto.State == LabResearchState::Cooldown ||
                           gd.LabResearch.Manual.State == LabResearchState::Cooldown;
  // The tests for under 5 and over 4 are the two sides of one split: index 5, which the player
  // reads as stage 6, is the first with the lab.
  SetLocked(LockLab, stage < 5, "Unlock at stage 6");
  if (BtnLab) BtnLab->interactable = stage > 4;
  SetText(TxtBtnLab, stage < 5 ? "Unlock at stage 6" : "LAB");
  if (TxtBtnLab) TxtBtnLab->gameObject().SetActive(!researching);
  if (TxtLabTime) TxtLabTime->gameObject().SetActive(researching);

  const bool missions = stage >= unlock.MissionUnlockStage;
  SetText(TxtBtnMissionUnlock, missions ? "" : UnlockAt(unlock.MissionUnlockStage));
  SetActive(GOTextBtnMission, missions);
  SetLocked(LockMission, !missions);  // a press answers through OnBtnMissionDisable
  CheckBtnMission();

  // A booster in stock or time still running opens the button below its stage. Using the last
  // booster therefore does not lock it while its time runs, and a finished tutorial keeps it open
  // after that.
  const bool fastGen =
      stage >= unlock.FastGiftUnlockStage || gd.BoostFastGen > 0 || gd.TimeFastGen > 0 || gd.DoneFastGenTut;
  SetFastGiftLocked(!fastGen);
  // Shares the stage and the tutorial flag with fast gen, so finishing that tutorial opens both
  // buttons. Only the stock and the running time are its own.
  const bool autoMerge = stage >= unlock.FastGiftUnlockStage || gd.BoostAutoMerge > 0 ||
                         gd.TimeAutoMerge > 0 || gd.DoneFastGenTut;
  if (SkeBtnAutoMerge) SkeBtnAutoMerge->material = autoMerge ? nullptr : MtGrey2;
  SetText(TxtBtnAutoMergeUnlock, autoMerge ? "" : UnlockAt(unlock.FastGiftUnlockStage));
  SetLocked(LockAutoMerge, !autoMerge, BoosterLockNotice(unlock.FastGiftUnlockStage));
  SetActive(GOTextBtnAutoMerge, autoMerge);

  CheckNotiButtons(AchievementRequest::None);

  const auto& lab = gpr()->LabResearchDatabase;
  auto condition = [](const std::vector<int>& levels, int level) {
    if (levels.empty()) return 0;
    // A level past the end of the table uses the last entry: with requirements 5 and 10, research
    // level 7 gives 10. An empty table gives 0, which prevents an index into nothing.
    return levels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1))];
  };
  const int autoCondition = condition(lab.Auto.conditionLevel, gd.LabResearch.Auto.Level);
  const int manualCondition = condition(lab.Manual.conditionLevel, gd.LabResearch.Manual.Level);
  bool labNotice;
  // The notice lights one level short of the requirement, so a requirement of 10 is met at 9. The
  // auto research is tested first; if it is not ready, the manual one decides. Either way the lab
  // must be open and the research waiting to start.
  if (dm()->ShopLevelPlant() >= autoCondition - 1 && gd.LabResearch.Auto.State == LabResearchState::Waiting)
    labNotice = stage > 4;
  else
    labNotice = dm()->HighestPlantLevel() >= manualCondition - 1 &&
                gd.LabResearch.Manual.State == LabResearchState::Waiting && stage > 4;
  SetActive(GOBtnLabNotice, labNotice);
  SetActive(GOAdsIcon, stage > 4);
  // The first game's steps and the discard step keep the main buttons locked whatever the stage allows.
  const TutorialController* tut = TutorialController::Find();
  // Runs after the stage rules, which would otherwise switch buttons back on in the middle of a
  // step.
  if (tut && tut->CurrentTut && (tut->CurrentTut->IsHardTut() || tut->ShowingTrashTut)) DisableAllButtons();
}

bool UIController::LabPanelOpen() const {
  return LabResearchPanel && LabResearchPanel->IsOpen;
}

std::string UIController::TimeSpanText(int seconds) {
  const bool negative = seconds < 0;
  // Widened first: the magnitude of the lowest int does not fit in an int.
  const long long total = negative ? -static_cast<long long>(seconds) : seconds;
  auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // For example, 90061 seconds is one day, one hour, one minute and one second and gives
  // "1.01:01:01"; 3661 gives "01:01:01" and -5 gives "-00:00:05".
  const long long days = total / 86400;
  std::string text = negative ? "-" : "";
  if (days > 0) text += std::to_string(days) + ".";
  return text + two(total / 3600 % 24) + ":" + two(total / 60 % 60) + ":" + two(total % 60);
}

void UIController::SetLabTime(int seconds) {
  SetText(TxtLabTime, TimeSpanText(seconds));
}

void UIController::OnLabResearchLeveled() {
  if (LabResearchPanel) LabResearchPanel->OnUpdate();
  // With the lab panel open, the panel's own update shows the new level and the effect is left
  // out.
  if (!LabPanelOpen()) PlayChangePlant();
  OnUpdateBtnAddPlant();
  CheckButtons();
}

void UIController::CheckFlip() {
  // A negative x mirrors the object. The plain scale is written too, so turning the flip off
  // restores what an earlier call mirrored.
  const Vector3 scale = gpr()->FlipFlop ? Vector3{-1, 1, 0} : Vector3{1, 1, 0};
  for (Transform* transform : TfToFlip)
    if (transform) transform->SetLocalScale(scale);
}

void UIController::CheckNotiButtons(AchievementRequest request) {
  if (MissionPanel) MissionPanel->SetupAchieData(request);
  ShowMissionNotice(dm()->DailyMissionNotice());
}

bool UIController::MissionPanelOpen() const {
  return MissionPanel && MissionPanel->IsOpen;
}

void UIController::OnDailyMissionItemUIInit() {
  MissionUIItem = -1;
  if (!MissionItemUI) return;
  // Hidden first, so each early return below leaves no row on screen; an index of -1 stands for no
  // mission picked.
  MissionItemUI->gameObject().SetActive(false);
  if (dm()->CurrentStage() < gpr()->UnlockButtonConfig.MissionUnlockStage) return;
  const auto& missions = dm()->GD.DailyMission;
  std::vector<int> open;
  // Entries with ID 0 hold no mission, and finished ones are passed over. The positions in the
  // full list are collected, because SetupData takes such a position.
  for (size_t i = 0; i < missions.size(); ++i)
    if (missions[i].ID != 0 && !missions[i].Done) open.push_back(static_cast<int>(i));
  if (open.empty()) return;
  MissionUIItem = open[static_cast<size_t>(Random::Range(0, static_cast<int>(open.size())))];
  MissionItemUI->gameObject().SetActive(true);
  MissionItemUI->SetupData(MissionUIItem);
}

void UIController::RefreshDailyMissionItem() {
  if (!MissionItemUI) return;
  const auto& missions = dm()->GD.DailyMission;
  // A new day's list, or the row's mission gone: pick again.
  if (MissionUIItem < 0 || static_cast<size_t>(MissionUIItem) >= missions.size() ||
      !MissionItemUI->gameObject().activeSelf() || MissionItemUI->Index() != MissionUIItem) {
    OnDailyMissionItemUIInit();
    return;
  }
  MissionItemUI->SetupData(MissionUIItem);
}

void UIController::PlayChangePlant() {
  if (!SkeChangePlant) return;
  GameObject* effect = &SkeChangePlant->gameObject();
  effect->SetActive(true);
  SkeChangePlant->Play("start_win");
  // Stops the earlier timer, so an effect replayed within the second is not hidden early by it.
  TChangePlant.Kill();
  TChangePlant = Tween::DelayedCall(
      1, [effect] { effect->SetActive(false); }, /*realTime=*/true);
  TChangePlant.SetTarget(effect);
}

void UIController::ShowMissionNotice(bool show) {
  SetActive(GOBtnMissionNotice, show);
}

void UIController::DisableAllButtons() {
  // BtnMission is left out of both bulk changes, so its state comes from CheckBtnMission alone
  // here.
  for (Button* button : BtnsUI)
    if (button && button->gameObject().name() != "BtnMission") button->interactable = false;
}

void UIController::EnableAllButtons() {
  for (Button* button : BtnsUI)
    if (button && button->gameObject().name() != "BtnMission") button->interactable = true;
  // Everything was switched on without regard to stage, so the stage rules are applied again
  // afterwards. If a first-game or discard step is live, this also locks the buttons again.
  CheckButtons();
}

void UIController::TestAddGem() {
  AddGem(1000, {}, true);
}

void UIController::TestAddGold1Hour() {
  const auto& plants = gpr()->PlantDatas;
  const size_t level = static_cast<size_t>(dm()->QuickBuyLevelPlant());
  // A level outside the plant table gives a base of 0 and so adds nothing, instead of reading past
  // its end.
  const double base = level < plants.size() ? plants[level].CostBase : 0;
  AddGold(2016 * base, {}, true, true, {});
}

void UIController::TestAddPlant() {
  // Nothing is charged for this plant; a full field gives the same notice as a normal purchase.
  if (!gpc()->AddPlant(PlantShowUpType::Auto, dm()->AutoLevelPlant(), false))
    nu()->ShowNotice("Not enough space!");
}

void UIController::TestResetText() {
  SetText(TxtTest1, std::to_string(gpr()->AdsConfig.MaxFreeGemAds));
  SetText(TxtTest2, std::to_string(dm()->CountWatchFreeGem()) + " " +
                        std::to_string(dm()->CountWatchFreeGemMoneyTree()));
}

void UIController::Update() {
  // Any press, wherever it lands, puts away the quick-buy hand and calls off the pending discard
  // hint.
  if (Input::GetPointerDown()) {
    if (GOHandTapQuickBuy && GOHandTapQuickBuy->activeSelf()) GOHandTapQuickBuy->SetActive(false);
    gpc()->CancelShowHandTrashTut();
  }
}

void UIController::DevKey(char key) {
  // Outside developer mode the keys do nothing, since several of them hand out plants or change
  // saved progress.
  if (!DevMode) return;
  switch (key) {
    case 'A':
      gpc()->AddPlant(PlantShowUpType::Straight, 69, false);
      break;
    case 'R':
      dm()->GD.KeyEarn = dm()->CurrentStage();
      gpc()->RestartStage();
      break;
    case 'H':
      tc()->ShowLabAutoTut();
      break;
    case 'U':
      ClaimUnlockPlantPanel->SetupData(9);
      break;
    case 'M':
      if (MapSelectPanel)
        MapSelectPanel->OnOpen();
      else
        PanelRequested("Map selection");
      break;
    case 'W':
      ClaimWinPanel->SetupData(100, 0);
      break;
    case 'L':
      ClaimLosePanel->SetupData(10000);
      break;
    default:
      break;
  }
}
