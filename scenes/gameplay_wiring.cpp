// Who listens to whom in the gameplay scene. Listeners of one event are connected in the order the
// player should see their effects.
#include "scenes/gameplay_wiring.h"

#include <cassert>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "online/notification_controller.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "scenes/ads_scene.h"
#include "scenes/remote_scene.h"
#include "tables/game_play_resource.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/gem_shop_handler.h"
#include "ui/golden_plant_panel.h"
#include "ui/lab_research_panel.h"
#include "ui/login_reward_panel.h"
#include "ui/mission_panel.h"
#include "ui/notice_ui.h"
#include "ui/offline_reward_panel.h"
#include "ui/reward_panel.h"
#include "ui/shop_ui_controller.h"
#include "ui/slow_down_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"

namespace GameplayWiring {

namespace {

// Links the events of the store, the battlefield and some panels to the components that react to
// them. Connect first gives the field its direct pointers to the screen and the tutorial, then
// runs the helpers one by one. Their order counts where two of them listen to the same event: a
// gem change is linked to the main screen in ConnectStore and to the lab in ConnectProgress after
// it. Panels reached through the screen may be null, and their links are then left out.
// GameplayStartup loads the record and starts play only after this, so events raised on the way
// find their listeners.
void ConnectStore(DataManager* store, UIController* ui) {
  store->OnGoldChange.AddListener(ui, [ui] { ui->OnGoldChange(); });
  store->OnGemChange.AddListener(ui, [ui] { ui->OnGemChange(); });
  // The add-plant button has two triggers: the highest level here, and the quick-buy price in
  // ConnectHandling.
  store->OnHighestPlantLevelChange.AddListener(ui, [ui] { ui->OnUpdateBtnAddPlant(); });
  store->OnDailyMissionDone.AddListener(ui, [ui] { ui->ShowMissionNotice(true); });
  store->OnDailyMissionProgress.AddListener(ui, [ui] { ui->RefreshDailyMissionItem(); });
  store->OnAchievementProgress.AddListener(ui, [ui](AchievementRequest r) { ui->CheckNotiButtons(r); });
  store->OnLabResearchLeveled.AddListener(ui, [ui] { ui->OnLabResearchLeveled(); });
  store->OnLabTimeChange.AddListener(ui, [ui](int seconds) { ui->SetLabTime(seconds); });
  // The buttons are looked up each time the event fires, not once at connection, so the check
  // reaches those that exist at that moment. The screen serves only as the listener's owner.
  store->OnFreeGemWaitOver.AddListener(ui, [] {
    for (AdsFreeGemButtonController* button :
         Engine::Current().FindObjectsOfType<AdsFreeGemButtonController>())
      button->Check();
  });
}

// Each booster panel's timer follows its time event; offline earnings open their panel and fill the grid.
void ConnectBoosters(DataManager* store, UIController* ui, GameplayController* field,
                     TutorialController* tut) {
  // The pointer is tested once, now. A panel assigned to the screen later would get no timer
  // updates.
  if (AngryPanel* p = ui->AngryPanel) store->OnTimeAngryChange.AddListener(p, [p] { p->OnTextChange(); });
  if (DoubleRichPanel* p = ui->DoubleRichPanel)
    store->OnTimeDoubleRichChange.AddListener(p, [p] { p->OnTextChange(); });
  if (AutoMergePanel* p = ui->AutoMergePanel)
    store->OnTimeAutoMergeChange.AddListener(p, [p] { p->OnTextChange(); });
  if (SlowDownPanel* p = ui->SlowDownPanel)
    store->OnTimeSlowDownChange.AddListener(p, [p] { p->OnTextChange(); });
  if (OfflineRewardPanel* p = ui->OfflineRewardPanel)
    store->OnOfflineGold.AddListener(p, [p](double gold) { p->SetupData(gold); });
  // Tries once per plant and ignores AddPlant's result, so a full grid brings no notice here. A
  // count of zero adds nothing.
  store->OnOfflinePlants.AddListener(field, [field](int count, int level) {
    for (int i = 0; i < count; ++i) field->AddPlant(PlantShowUpType::Auto, level, false);
  });
  // A single callback the store can ask, not an event with listeners: assigning another one would
  // replace it. It keeps the store from having to know the tutorial.
  store->TutContentShowing = [tut] { return tut->TutContentShowing(); };
}

void ConnectClock(DataManager* store, GameplayController* field) {
  store->OnAngryEnded.AddListener(field, [field] { field->StopAngry(); });
  store->OnSlotUnlockReady.AddListener(field, [field](int index) {
    // Only a number that names an existing slot gets through: with twelve slots, 0 to 11 pass,
    // while -1 and 12 are ignored. The sign is tested first because the cast would turn a negative
    // number into a huge one.
    if (index >= 0 && static_cast<size_t>(index) < field->GridPlants.size() &&
        field->GridPlants[static_cast<size_t>(index)])
      field->GridPlants[static_cast<size_t>(index)]->SetupData(index);
  });
}

// The lab follows the water and gems; the missions panel tells the store about its achievement tab, and
// its go buttons lead to the screens that play the mission.
void ConnectProgress(DataManager* store, UIController* ui) {
  if (LabResearchPanel* lab = ui->LabResearchPanel) {
    store->OnWaterChange.AddListener(lab, [lab] { lab->OnWaterChange(); });
    store->OnGemChange.AddListener(lab, [lab] { lab->OnGemChange(); });
  }
  MissionPanel* missions = ui->MissionPanel;
  // Everything below starts from the missions panel, so a link that does not need it belongs above
  // this line.
  if (!missions) return;
  store->Achievements = missions;
  // The handler is a component on the free-gems button. The main screen builder makes that button
  // without one, so it has to be added before this runs; otherwise the mission's go button gets no
  // link.
  if (auto* shop = ui->GOBtnFreeGems ? ui->GOBtnFreeGems->GetComponent<GemShopHandler>() : nullptr)
    missions->OnGoFreeGem.AddListener(shop, [shop] { shop->OnWatch(); });
  if (AngryPanel* angry = ui->AngryPanel)
    missions->OnGoAngry.AddListener(angry, [angry] { angry->OnOpenNormal(); });
  if (FastGenPanel* fast = ui->FastGenPanel)
    missions->OnGoFastGen.AddListener(fast, [fast] { fast->OnOpenNotFree(); });
  if (DoubleRichPanel* rich = ui->DoubleRichPanel)
    missions->OnGoDoubleRich.AddListener(rich, [rich] { rich->OnOpenNormal(); });
  if (AutoMergePanel* merge = ui->AutoMergePanel)
    missions->OnGoAutoMerge.AddListener(merge, [merge] { merge->OnOpenNormal(); });
  if (ShopUIController* shop = ui->ShopUIController)
    missions->OnGoShop.AddListener(shop, [shop] { shop->OnOpen(); });
}

void ConnectStage(const Controllers& c) {
  GameplayController* field = c.Field;
  UIController* ui = c.Screen;
  field->OnStageStart.AddListener(ui, [ui](int stage) { ui->OnStageStart(stage); });
  // The panel pointer is copied into the closure, here and in the similar links below. The
  // Controllers object is a temporary of the scene builder and is gone once Connect has returned,
  // so a reference to it must not be kept.
  field->OnStageWon.AddListener(
      c.WinPanel, [panel = c.WinPanel](double reward, int stage) { panel->SetupData(reward, stage); });
  field->OnStageAdvanced.AddListener(ui, [ui] { ui->CheckButtons(); });
  field->OnStageLost.AddListener(c.LosePanel, [panel = c.LosePanel](double gold) { panel->SetupData(gold); });
  field->OnWaveLost.AddListener(ui, [ui] { ui->OnWaveLost(); });
  field->OnWaveCleared.AddListener(ui, [ui] { ui->OnWaveCleared(); });
  field->OnBanner.AddListener(ui, [ui](FieldBanner banner, bool shown) { ui->OnBanner(banner, shown); });
  field->OnWaveLabel.AddListener(ui, [ui](const std::string& label) { ui->OnWaveLabel(label); });
  field->OnBossWarning.AddListener(ui, [ui] { ui->PlayWarningBoss("start"); });
  field->OnChapterChange.AddListener(ui, [ui](ChapterChangeStep step) { ui->OnChapterChange(step); });
}

void ConnectHandling(const Controllers& c) {
  GameplayController* field = c.Field;
  UIController* ui = c.Screen;
  field->OnNotice.AddListener(c.Notice,
                              [notice = c.Notice](const std::string& text) { notice->ShowNotice(text); });
  // The details are in the log; the player needs to know that progress is not reaching the disk.
  Engine::Current().GetPrefs().OnWriteFailed.AddListener(c.Notice, [notice = c.Notice](const std::string&) {
    // The preferences belong to the engine and outlive this scene, so this link has to end with
    // the notice it is bound to.
    notice->ShowNotice("Your progress could not be saved! The game keeps trying.");
  });
  field->OnNewPlantLevel.AddListener(c.NewPlantPanel,
                                     [panel = c.NewPlantPanel](int level) { panel->SetupData(level); });
  field->OnGoldenPotTapped.AddListener(
      c.GoldenPanel, [panel = c.GoldenPanel](PlantController* pot) { panel->SetupData(pot); });
  field->OnUnlockSlotRequested.AddListener(ui, [ui](int slot) { ui->OpenUnlockSlotPanel(slot); });
  field->OnGoldEarned.AddListener(ui, [ui](const GoldEarned& earned) { ui->ShowGoldEarned(earned); });
  // The second trigger of the add-plant button, for a price that changes while the highest level
  // stays the same.
  field->OnQuickBuyPriceChange.AddListener(ui, [ui] { ui->OnUpdateBtnAddPlant(); });
  field->OnGenerateProgress.AddListener(ui, [ui](float fraction) { ui->SetProcessFastGen(fraction); });
  // The event carries no value, so the field is captured too and its current flag is read when the
  // event fires.
  field->OnFastGenChange.AddListener(ui, [ui, field] { ui->OnFastGenChange(field->FastGenShown); });
  field->OnShowHand.AddListener(
      ui, [ui](GridPlantController* from, GridPlantController* to) { ui->ShowHand(from, to); });
  field->OnCancelHand.AddListener(ui, [ui] { ui->CancelShowHand(); });
  field->OnQuickBuyHintDue.AddListener(ui, [ui] { ui->ShowQuickBuyHint(); });
  field->OnDroneDue.AddListener(ui, [ui] { ui->ShowDrone(); });
}

// The seventh slot and the day's first offline claim hand the player on to the login calendar; the slot's
// hand-over skips a day whose gift was already taken.
void ConnectPanels(UIController* ui) {
  LoginRewardPanel* login = ui->LoginRewardPanel;
  // Each link in this function leads to the login calendar or starts from it, so without the
  // calendar there is nothing to connect.
  if (!login) return;
  if (UnlockSlotPanel* slot = ui->UnlockSlotPanel)
    slot->OnLoginRewardDue.AddListener(login, [login] {
      if (login->GiftWaitsToday()) login->OnOpen();
    });
  if (OfflineRewardPanel* offline = ui->OfflineRewardPanel)
    offline->OnLoginRewardDue.AddListener(login, [login] { login->OnOpen(); });
  // A push gift that came while the calendar showed opens once it closes.
  if (RewardPanel* reward = ui->RewardPanel)
    login->OnClosed.AddListener(
        reward, [reward] { RemoteScene::ShowRemoteGift(GamePlayResource::Instance(), reward); });
}

void ConnectTutorial(GameplayController* field, TutorialController* tut) {
  field->OnHardTutRequested.AddListener(tut, [tut] { tut->StartHardTut(); });
  field->OnAngryTutDue.AddListener(tut, [tut] { tut->ShowAngryTut(); });
  field->OnFastGenTutDue.AddListener(tut, [tut] { tut->ShowFastGenTut(); });
  field->OnTrashTutDue.AddListener(tut, [tut](PlantController* kept, Vector3 at) {
    tut->ShowTrashTut(at);
    // ShowTrashTut may leave the hint unshown, so the plant is noted only when the flag says the
    // hint is up. Otherwise the plant noted earlier stays as it was.
    if (tut->ShowingTrashTut) tut->CurrentTrashTutPlant = kept;
  });
  field->OnPlantMerged.AddListener(tut, [tut] { tut->OnPlantMerged(); });
  field->OnPlantMoved.AddListener(tut, [tut] { tut->OnPlantMoved(); });
  field->OnPlantThrown.AddListener(tut, [tut] { tut->OnPlantThrown(); });
}

}  // namespace

// Meant to be called once per scene, since nothing here keeps the same listeners from being added
// twice.
void Connect(const Controllers& c) {
  // The nine controllers are used without further checks. The assertion vanishes in builds with
  // NDEBUG, so supplying all of them is the caller's duty.
  assert(c.Store && c.Field && c.Screen && c.Tutorial && c.Notice && c.WinPanel && c.LosePanel &&
         c.NewPlantPanel && c.GoldenPanel);
  c.Field->Screen = c.Screen;
  c.Field->Tutorial = c.Tutorial;
  ConnectStore(c.Store, c.Screen);
  ConnectClock(c.Store, c.Field);
  ConnectProgress(c.Store, c.Screen);
  ConnectBoosters(c.Store, c.Screen, c.Field, c.Tutorial);
  ConnectStage(c);
  ConnectHandling(c);
  ConnectTutorial(c.Field, c.Tutorial);
  ConnectPanels(c.Screen);
}

}  // namespace GameplayWiring

void GameplayStartup::Start() {
  NotificationController::Instance()->CancelAll();
  DataManager* store = DataManager::Instance();
  // The record must be in place before the field and the screen start, as both start from what it
  // holds.
  store->Load();
  GameplayController::Instance()->StartGameplay();
  UIController::Instance()->StartUI();
  AdsScene::LoadBannerAtStart(*store);
  // Raised only after both have started. Raised earlier, it would let a change made during
  // start-up save a game that is only half set up.
  store->DataLoaded = true;
  Debug::Log("load data datamanager");
  // A gift that came during boot waits until play runs.
  RemoteScene::ConnectGameplay(GamePlayResource::Instance(), UIController::Instance()->RewardPanel,
                               TrackingController::Instance());
}
