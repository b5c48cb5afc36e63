// The main screen over the battlefield: counters, quick-buy, booster and feature buttons, stage labels.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "battlefield/field_events.h"
#include "battlefield/field_queries.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "player/data_manager.h"
#include "shell/singleton.h"
#include "tables/achievement_data.h"

class AngryPanel;
class Animator;
class AutoMergePanel;
class DoubleRichPanel;
class FastGenPanel;
class FeedbackPanel;
class GoldenPlantPanel;
class MoneyTreePanel;
class OfflineRewardPanel;
class RatePanel;
class SlowDownPanel;
class Button;
class Canvas;
class CanvasScaler;
class ClaimLosePanel;
class ClaimUnlockPlantPanel;
class ClaimWinPanel;
class AchievementUnlockPanel;
class DailyMissionItem;
class DronePanel;
class LabResearchPanel;
class LoginRewardPanel;
class MissionPanel;
class ValueWaterPanel;
class GameObject;
class GridPlantController;
class Image;
class LockedButtonLook;
class PanelUIController;
class Prefab;
class RectTransform;
class RewardPanel;
class MapSelectPanel;
class ShopPanel;
class ShopUIController;
class UnlockChapterPanel;
class UnlockSlotPanel;
class SettingPanel;
class SkeletonAnimation;
class Text;
class Transform;
struct Material;

// A label's text kept as a value: the battlefield writes it, tests read it, and the bound label shows it.
struct BoundLabel {
  Text* Label = nullptr;
  std::string Value;

  BoundLabel& operator=(std::string text);
  operator const std::string&() const { return Value; }
  bool operator==(std::string_view other) const { return Value == other; }
  friend std::ostream& operator<<(std::ostream& os, const BoundLabel& label);
};

class UIController : public SingletonCore<UIController>, public FieldScreen {
 public:
  // ---- start-up and the frame ----
  ::Canvas* MainCanvas = nullptr;  // the main screen's canvas; the battlefield's world-space objects stay out
  CanvasScaler* ScreenScaler = nullptr;
  GameObject* LoadingController = nullptr;  // the overlay, up until the start-up has laid the screen out
  std::vector<Button*> BtnsUI;              // every main-screen button, collected at start-up
  void Start() override;
  void StartUI();
  void Update() override;

  // ---- counters: gold and gems with their fly-in ----
  Text* TxtGold = nullptr;
  Text* TxtGem = nullptr;
  double LastGold = 0;  // what the counters show; behind the store while coins fly
  int LastGem = 0;
  std::string SrIconGold = "icon_gold", SrIconGem = "icon_gem";
  Transform* TfIconGold = nullptr;
  Transform* TfIconGem = nullptr;
  bool ShowGoldUI = true, ShowGemUI = true;
  Vector2 ShowGoldPos, ShowGemPos;      // world position the next gain flies from
  const Prefab* PfSpawnItem = nullptr;  // the flying coin or gem
  const Prefab* PfTextGold = nullptr;   // the floating "+gold" text
  std::string SrIconAngry = "icon_angry", SrIconFastGen = "icon_fast_gen";  // flown to the booster buttons
  // Flies `qty` icons from `from` to `to` (world), one per frame; each arrival runs `itemCallback`, and
  // `callback` runs once all have landed. `particle` flies the item's sparkle instead of its picture.
  void SpawnSomething(std::string sprite, int qty, float speed, Vector2 from, Vector2 to,
                      std::function<void()> callback, std::function<void()> itemCallback, bool show,
                      bool particle);
  // Gold earned at a world position; `spawn` adds the floating "+gold" text at `txt`.
  void AddGold(double amount, Vector3 at, bool show, bool spawn, Vector3 txt);
  void AddGold(double amount) { dm()->SetGold(dm()->Gold() + amount); }
  void AddGem(int gem, Vector2 pos, bool show);
  // Where the coins fly from, the coin sound and the floating "+gold" text; the store is paid after.
  void ShowGoldEarned(const GoldEarned& earned);
  void OnGoldChange();
  void OnGemChange();

  // ---- quick buy ----
  Button* BtnAddPlant = nullptr;
  Text* TxtQuickBuyPlantCost = nullptr;
  Text* TxtQuickBuyPlantLevel = nullptr;
  Image* ImgQuickBuyPlantIcon = nullptr;
  int plantIndexBtnQuickBuy = 0;
  double plantPriceQuickBuy = 0;
  double QuickBuyPlantCost() const;
  double HighestPlantCost() const;
  void OnUpdateBtnAddPlant();
  void OnAddPlant();
  void OnBuyPlantDisable();
  bool QuickBuyInteractable() const override;

  // ---- boosters: buttons, badges, fast generation, breathing ----
  Button *BtnAngry = nullptr, *BtnFastGen = nullptr, *BtnDoubleRich = nullptr, *BtnAutoMerge = nullptr,
         *BtnSlowDown = nullptr;
  // Seconds left of the running boosters; the double-gold, auto-merge and slow-down ones show and hide
  // with their holder (parent) object.
  Text *TxtAngryTime = nullptr, *TxtDoubleRichTime = nullptr, *TxtAutoMergeTime = nullptr,
       *TxtSlowDownTime = nullptr;
  Text *TxtAngryBoostQty = nullptr, *TxtFastGenBoostQty = nullptr, *TxtDoubleRichBoostQty = nullptr,
       *TxtAutoMergeBoostQty = nullptr, *TxtSlowDownBoostQty = nullptr;
  GameObject *GOTextAngryQty = nullptr, *GOTextFastGenQty = nullptr, *GOTextDoubleRichQty = nullptr,
             *GOTextAutoMergeQty = nullptr, *GOTextSlowDownQty = nullptr;
  Image* PrgFastGen = nullptr;
  Image *ImgBtnFastGen1 = nullptr, *imgBtnFastGen2 = nullptr, *SkeBtnFastGen1 = nullptr,
        *SkeBtnAutoMerge = nullptr;
  Text *TxtBtnFastGenUnlock = nullptr, *TxtBtnAutoMergeUnlock = nullptr;
  GameObject *GOTextBtnFastGen = nullptr, *GOTextBtnAutoMerge = nullptr;
  void UpdateAngryBtn();
  void UpdateFastGenBtn();
  void UpdateDoubleRichBtn();
  void UpdateAutoMergeBtn();
  void UpdateSlowDownBtn();
  void ShowBtnFastGift();
  // Generation progress, 0 to 1, of the current period.
  void SetProcessFastGen(float fraction);
  float ProcessFastGen = 0;
  // Fast generation's countdown text, "mm:ss"; the main screen shows it.
  std::string TxtFastGenTimeLeft;
  float PrgFastGenActive = 0;      // the ring's fill
  bool FastGenActiveLook = false;  // ring and time shown, icon and button text hidden
  // The fast-generation panel's "mm:ss" and its bar width (at most 690).
  std::string FastGenPanelTimeLeft;
  float FastGenPanelBarWidth = 0;
  void OnFastGenChange(const FastGenDisplay& shown);
  // Breathing: 10 s on, 20 s off on one booster button.
  Animator *AnimAngryBtn = nullptr, *AnimFastGenBtn = nullptr;  // states "Breath" and "Breath None"
  GameObject *GOEffectAngryBtn = nullptr, *GOEffectFastGenBtn = nullptr;
  RoutineHandle CShowBtn;
  bool ShowingBtn = false;
  void ShowBtn();
  void StopShowBtn();

  // ---- feature buttons and their locks by stage ----
  Button* BtnLab = nullptr;
  Text* TxtBtnLab = nullptr;
  GameObject* GOBtnLabNotice = nullptr;
  Text* TxtLabTime = nullptr;
  Animator* SkeChangePlant = nullptr;  // "start_win" over the quick-buy button: a new plant to buy
  TweenHandle TChangePlant;
  void PlayChangePlant();
  bool LabPanelOpen() const;
  // The longer research's time left, as "hh:mm:ss" with a day count in front from one day.
  void SetLabTime(int seconds);
  static std::string TimeSpanText(int seconds);
  // A research gained its level: the lab redraws, or else the plant-change animation plays; quick-buy and
  // the buttons follow.
  void OnLabResearchLeveled();
  Button* BtnMission = nullptr;
  Text* TxtBtnMissionUnlock = nullptr;
  GameObject* GOTextBtnMission = nullptr;
  GameObject* GOBtnMissionNotice = nullptr;
  Button* BtnSetting = nullptr;
  GameObject* GOBtnSettingNotice = nullptr;
  Button *BtnShop = nullptr, *BtnMap = nullptr;
  GameObject* GOBtnFreeGems = nullptr;
  GameObject* GOAdsIcon = nullptr;
  const Material* MtGrey2 = nullptr;
  // The padlock look and press notice of the buttons that open by stage.
  LockedButtonLook *LockLab = nullptr, *LockMission = nullptr, *LockFastGen = nullptr,
                   *LockAutoMerge = nullptr;
  void CheckButtons();
  void CheckBtnMission();
  void OnBtnMissionDisable();
  void DisableAllButtons();
  void EnableAllButtons();
  void CheckNotiButtons(AchievementRequest request);
  // The missions button's notice dot.
  void ShowMissionNotice(bool show);
  // The daily mission shown on the main screen; MissionUIItem is its place in today's list, -1 for none.
  DailyMissionItem* MissionItemUI = nullptr;
  int MissionUIItem = -1;
  // Picks the main screen's mission again: one not yet done, never the login mission.
  void OnDailyMissionItemUIInit();
  // Sets the main screen's daily-mission row up again with its current mission.
  void RefreshDailyMissionItem();
  bool MissionPanelOpen() const override;

  // ---- stage labels and the timeline: five stages to a group, the fifth a boss ----
  BoundLabel TxtStageCurrent, TxtStageBefore, TxtStageAfter, TxtWave;  // what the stage labels show
  static constexpr std::array<float, 5> kTimelineWidths{121, 285, 440, 605, 760};
  Transform* TfArrowCurrentStage = nullptr;
  Transform* TfWaveTimeline = nullptr;
  std::array<Text*, 5> TxtStagesTimeline{};
  std::array<SkeletonAnimation*, 5> SkeStagesTimeline{};  // skins "current"/"passed"; node 4 is the boss
  Button* BtnBossBattle = nullptr;
  Image* ImgBossIcon = nullptr;
  SkeletonAnimation* SkeTextBossIcon = nullptr;
  Image* ImgTimeline = nullptr;  // the progress bar, widened to the current node
  void SetStageTimeline();
  void OnStageStart(int stage);
  void OnWaveLabel(const std::string& label) { TxtWave = label; }

  // ---- banners across the battlefield ----
  GameObject* AnimSuccess = nullptr;      // "wave cleared", between two waves
  GameObject* AnimDefeat = nullptr;       // "defeat", before the stage restarts
  GameObject* AnimWarningBoss = nullptr;  // the boss is coming
  GameObject* SkeCloud = nullptr;         // covers the battlefield while the chapter changes
  static void ShowBanner(GameObject* banner, bool shown);
  static bool BannerShown(const GameObject* banner);
  // "start" raises the boss warning for two seconds.
  void PlayWarningBoss(std::string_view animation);
  // "in" draws the cloud over the battlefield, "out" clears it.
  void PlayCloud(std::string_view animation);
  void OnBanner(FieldBanner banner, bool shown);
  void OnWaveCleared();
  // Every third loss in a row sets a booster button breathing.
  void OnWaveLost();

  // ---- chapter background and layout ----
  Transform* BGHolder = nullptr;
  GameObject* BGGO = nullptr;  // the pooled background of the current chapter
  void GenerateBGChapter();
  void OnChapterChange(ChapterChangeStep step);
  std::vector<Transform*> TfToFlip;  // mirrored while the remote "FlipFlop" setting is on
  void CheckFlip();
  RectTransform* RtBottomUI = nullptr;  // the bottom bar

  // ---- hints: the hand between slots and on the quick-buy button ----
  // The hint hand sliding from one slot to another, over and over until cancelled.
  void ShowHand(GridPlantController* from, GridPlantController* to);
  void CancelShowHand();
  Transform* TfHand = nullptr;
  TweenHandle TShowHand;
  GridPlantController* HandFrom = nullptr;  // the gesture shown, null when none
  GridPlantController* HandTo = nullptr;
  GameObject* GOHandTapQuickBuy = nullptr;  // the quick-buy hint hand
  void ShowQuickBuyHint();

  // ---- the drone patrolling the sky until tapped or 10 s have passed ----
  Transform* TfDrone = nullptr;
  RoutineHandle CShowBird;
  float TimeShowBird = 0;     // seconds flown
  float SpeedShowBird = 200;  // canvas units per second
  void ShowDrone();
  // The drone panel opened: the flight ends where it is.
  void StopDrone();

  // ---- panels ----
  std::vector<PanelUIController*> Panels;      // every panel opened so far, in first-open order
  PanelUIController* LastPanelOpen = nullptr;  // the panel opened while no other one was open
  std::vector<PanelUIController*> AllPanels;   // every panel the scene built, opened or not
  GameObject* GOPopUps = nullptr;              // the pop-up layer, parent of every panel
  ::DronePanel* DronePanel = nullptr;
  ::ClaimWinPanel* ClaimWinPanel = nullptr;
  ::ClaimLosePanel* ClaimLosePanel = nullptr;
  ::ClaimUnlockPlantPanel* ClaimUnlockPlantPanel = nullptr;
  ::RewardPanel* RewardPanel = nullptr;
  ::ShopUIController* ShopUIController = nullptr;
  ::ShopPanel* ShopPanel = nullptr;
  ::UnlockSlotPanel* UnlockSlotPanel = nullptr;
  ::MapSelectPanel* MapSelectPanel = nullptr;
  ::UnlockChapterPanel* UnlockChapterPanel = nullptr;
  ::SettingPanel* SettingPanel = nullptr;
  ::MissionPanel* MissionPanel = nullptr;
  ::AchievementUnlockPanel* AchievementUnlockPanel = nullptr;
  ::LoginRewardPanel* LoginRewardPanel = nullptr;
  ::LabResearchPanel* LabResearchPanel = nullptr;
  ::ValueWaterPanel* ValueWaterPanel = nullptr;
  ::AngryPanel* AngryPanel = nullptr;
  ::DoubleRichPanel* DoubleRichPanel = nullptr;
  ::AutoMergePanel* AutoMergePanel = nullptr;
  ::SlowDownPanel* SlowDownPanel = nullptr;
  ::FastGenPanel* FastGenPanel = nullptr;
  ::OfflineRewardPanel* OfflineRewardPanel = nullptr;
  ::MoneyTreePanel* MoneyTreePanel = nullptr;
  ::GoldenPlantPanel* GoldenPlantPanel = nullptr;
  ::RatePanel* RatePanel = nullptr;
  ::FeedbackPanel* FeedbackPanel = nullptr;
  bool PopUpsShown() const override;
  bool PanelOpen() const override;
  // The back key: closes the open panel the way its close button does. False when none is open.
  bool CloseTopPanel();
  // The tap on the next slot, when it is a timed one: its unlock panel.
  void OpenUnlockSlotPanel(int slotId);
  // For panels that come later: the press is logged.
  static void PanelRequested(std::string_view panel);

  // ---- developer aids ----
  bool DevMode = false;  // keyboard aids; off unless the run asks for them
  // A developer key (H, A, R, U, M, W, L); ignored outside developer mode.
  void DevKey(char key);
  GameObject* GOTestZone = nullptr;
  Text *TxtTest1 = nullptr, *TxtTest2 = nullptr;
  void TestAddGem();
  void TestAddGold1Hour();
  void TestAddPlant();
  void TestResetText();

 private:
  Routine IStartUI();
  Routine IShowDrone();
  Routine IFlyDrone(float x);  // straight to x at the patrol speed, on game time
  Routine IShowBtn();
  Routine ClearGarbage();
  Routine ISpawnSomething(std::string sprite, int qty, float speed, Vector2 from, Vector2 to,
                          std::function<void()> callback, std::function<void()> itemCallback, bool show,
                          bool particle);
  void ShowGold();
  void ShowGem();
  void ShowGoldText(double amount, Vector3 at);
  void RefreshBtnAddPlant();
  void SetBadge(GameObject* holder, Text* badge, int count);
  void SetFastGiftLocked(bool locked);
};
