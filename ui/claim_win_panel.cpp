// Stage won: pays and waters at once, flies the stage's key to the bar, opens a milestone's rewards or the
// next chapter, then waits for the claim.
#include "ui/claim_win_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/rate_panel.h"
#include "ui/reward_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/unlock_chapter_panel.h"

namespace {
// Pays a won stage, shows the chapter's key progress and leads on to the claim. SetupData credits
// the water and schedules SetUpKeyData followed by IShowKeyProgress, which ends in the claim area,
// a milestone's rewards through LoadReward, or the chapter panel. OnReOpen shows the claim area
// again without repeating the payment or the key steps. ClaimCallback passes on to CheckAchie,
// which runs the follow-up prompts a second later. Stage, waterEarn and milestones_ carry the
// win's data between these steps.
std::string Fraction(int a, int b) {
  return std::to_string(a) + "/" + std::to_string(b);
}
Vector2 XY(const GameObject* object) {
  if (!object) return {};
  Vector3 p = object->transform().position();
  return {p.x, p.y};
}
}  // namespace

void ClaimWinPanel::Awake() {
  ClaimRewardPanel::Awake();
  ClaimCallback = [this] {
    // Both buttons stay disabled through the wait before the follow-up prompts; the next SetupData
    // enables them again.
    for (Button* button : {BtnClaim, BtnWatch})
      if (button) button->interactable = false;
    CheckAchie();
  };
}

void ClaimWinPanel::SetupData(double reward, int stage) {
  GameData& gd = dm()->GD;
  // Must be cleared for each win, or CheckAchie would return early and skip the prompts of every
  // win after the first.
  achieChecked_ = false;
  ClaimRewardPanel::SetupData(reward, gd.DoubleRiching);
  if (GOGold) GOGold->SetActive(reward > 0);

  // Once the boss has been met, a stage index with remainder 3 pays no water: index 8 gives 0,
  // index 7 the table's amount.
  waterEarn = stage % 5 == 3 && gd.DidMeetBoss ? 0 : gpr()->GetStageWaterReward(stage);
  if (TxtWater) TxtWater->text = std::to_string(waterEarn);
  // Paid on opening, before any claim. ClaimX2 relies on this and adds only one more share.
  dm()->SetWater(dm()->Water() + waterEarn);

  Stage = stage;
  const auto& maps = gpr()->MapData;
  // If the next index is the key of one of the first two maps, the bar uses the stage before: with
  // a key of 10, stage 9 becomes 8. The test reads the parameter, not the member, so both passes
  // compare the same stage.
  for (size_t i = 0; i < std::min<size_t>(2, maps.size()); ++i)
    if (stage + 1 == maps[i].Key) Stage = stage - 1;

  for (Button* button : {BtnClaim, BtnWatch}) {
    if (!button) continue;
    button->interactable = true;
    // Hidden from the start, so the claim does not compete with the key's flight.
    button->gameObject().SetActive(false);
  }
  if (TxtWatch) TxtWatch->text = GetX(2);
  sc()->PlaySound("win_stage");

  trc()->TrackEvent("stage" + std::to_string(dm()->CurrentStage() + 1), "win");
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::VictoryStage, 1);
  dm()->CheckAndIncreaseAchieVictoryStage(dm()->CurrentStage());

  TKeyBar.Kill();
  TKeyBar = Tween::DelayedCall(
      0.05f,
      [this] {
        // The panel can close before the timer fires; starting the key steps then would change
        // KeyEarn and animate a closed panel.
        if (!IsOpen) return;
        SetUpKeyData();
        StartCoroutine(IShowKeyProgress(), "ClaimWinPanel.IShowKeyProgress");
      },
      true);
  TKeyBar.SetTarget(&gameObject());
}

void ClaimWinPanel::SetUpKeyData() {
  GameData& gd = dm()->GD;
  const int chapter = dm()->ChapterByStage(Stage);
  const auto& maps = gpr()->MapData;
  // Zeroed first, so a chapter with fewer entries, or none, does not keep the previous chapter's
  // milestones.
  milestones_.fill(0);
  if (static_cast<size_t>(chapter) < maps.size()) {
    const auto& keys = maps[static_cast<size_t>(chapter)].KeyData;
    for (size_t i = 0; i < milestones_.size() && i < keys.size(); ++i) milestones_[i] = keys[i].KeyNeed;
  }
  // The last milestone is the full length of the bar. The floor of 1 prevents a division by zero
  // when that slot is empty.
  const int last = std::max(1, milestones_.back());

  // Leaves out the key that is about to fly, so the bar first shows the old progress.
  // IShowKeyProgress adds it on arrival: at current stage 12 this is 11, then 12.
  gd.KeyEarn = dm()->CurrentStage() - 1;
  const int keys = dm()->GetKeyByChap(chapter);
  if (ImgMapUnlock && static_cast<size_t>(chapter) < SrMaps.size())
    ImgMapUnlock->sprite = SrMaps[static_cast<size_t>(chapter)];
  if (PrgKey) PrgKey->SetFillAmount(0);
  if (GOKey) GOKey->SetActive(!(dm()->CurrentStage() % 5 == 4 && gd.DidMeetBoss));
  if (TxtKey) TxtKey->text = Fraction(keys, last);

  for (size_t i = 0; i < milestones_.size(); ++i) {
    const int need = milestones_[i];
    if (TxtKeyLevel[i]) TxtKeyLevel[i]->text = std::to_string(need);
    if (GOTickKey[i]) GOTickKey[i]->SetActive(keys >= need);
    if (RectTransform* marker = TfChapterProgress[i]) {
      Vector2 at = marker->anchoredPosition();
      // Places the marker in proportion to the bar: a need of 5 with a last milestone of 20 gives
      // 5 / 20 * 884 = 221.
      marker->SetAnchoredPosition({static_cast<float>(need) / static_cast<float>(last) * kKeyBarWidth, at.y});
    }
    // There are four milestones but three boxes, so the last one has only its label, tick and
    // marker.
    if (i >= SkeBoxKey.size()) continue;
    if (!SkeBoxKey[i] && GOSkeBoxKey[i]) SkeBoxKey[i] = GOSkeBoxKey[i]->GetComponent<Animator>();
    if (GOSkeBoxKey[i])
      if (auto* box = GOSkeBoxKey[i]->GetComponent<Image>())
        box->color = keys >= need ? Color{0.4f * BoxColor.r, 0.4f * BoxColor.g, 0.4f * BoxColor.b, BoxColor.a}
                                  : BoxColor;
    // Puts a box that an earlier win left in "open" back to its closed state.
    if (SkeBoxKey[i]) SkeBoxKey[i]->Play("off");
  }
  if (PrgKey) PrgKey->SetFillAmount(static_cast<float>(keys) / static_cast<float>(last));
}

Routine ClaimWinPanel::IShowKeyProgress() {
  GameData& gd = dm()->GD;
  co_await RealSeconds(1);
  // The same condition hides the key in SetUpKeyData: at index 14 with the boss met no key flies,
  // and the claim area follows directly.
  if (gd.DidMeetBoss && dm()->CurrentStage() % 5 == 4) {
    CheckShowClaimBtn();
    co_return;
  }
  const int last = std::max(1, milestones_.back());
  if (GOKey) GOKey->SetActive(false);
  // Only trivially copyable captures in an awaited condition; a flight from an earlier opening is ignored.
  const int flight = ++keyFlight_;
  // Cleared before the spawn; clearing it afterwards could wipe out an arrival already reported
  // and leave the wait below without an end.
  keyArrived_ = false;
  const Vector2 bar = PrgKey ? XY(&PrgKey->gameObject()) : XY(GOKey);
  uic()->SpawnSomething(
      SrKey, 1, speedKey, XY(GOKey), bar,
      [this, flight] {
        if (flight == keyFlight_) keyArrived_ = true;
      },
      nullptr, true, false);
  co_await Until([this] { return keyArrived_; });

  gd.KeyEarn += 1;
  const int keys = dm()->KeyByChap();
  // A count of 0 after adding a key means the chapter is complete and counting has begun again.
  // The text shows the old chapter as full, the chapter panel opens, and this path shows no claim
  // area.
  if (keys == 0) {
    if (TxtKey) TxtKey->text = Fraction(last, last);
    co_await RealSeconds(0.5);
    UnlockChapterPanel::Instance()->SetupData();
    co_await RealSeconds(1);
    co_return;
  }
  if (TxtKey) TxtKey->text = Fraction(keys, last);
  for (int i = 0; i < 10; ++i) {
    // Ten steps of a tenth of a key add exactly one key in about half a second: with a last
    // milestone of 20, ten times 0.005 makes 0.05.
    if (PrgKey) PrgKey->SetFillAmount(PrgKey->fillAmount() + 1.0f / (10.0f * static_cast<float>(last)));
    co_await RealSeconds(0.05);
  }
  // Only an exact match opens a box, so passed milestones do not pay again. Empty slots hold 0 and
  // cannot match, because a count of 0 has already returned above.
  const auto milestone = std::find(milestones_.begin(), milestones_.end(), keys);
  if (milestone == milestones_.end()) {
    co_await RealSeconds(0.5);
    CheckShowClaimBtn();
    co_return;
  }
  const int index = static_cast<int>(milestone - milestones_.begin());
  if (static_cast<size_t>(index) < SkeBoxKey.size() && SkeBoxKey[static_cast<size_t>(index)])
    SkeBoxKey[static_cast<size_t>(index)]->Play("open");
  co_await RealSeconds(2);
  // The reward list takes the place of the claim area here; OnReOpen is what shows the claim area
  // later.
  LoadReward(index);
}

void ClaimWinPanel::LoadReward(int index) {
  const auto& maps = gpr()->MapData;
  const int chapter = dm()->ChapterByStage(Stage);
  if (static_cast<size_t>(chapter) >= maps.size()) return;
  const auto& keys = maps[static_cast<size_t>(chapter)].KeyData;
  if (index < 0 || static_cast<size_t>(index) >= keys.size()) return;
  std::array<int, 5> qty{};  // by reward type; a later entry of a type replaces an earlier one
  for (const DailyLoginReward& reward : keys[static_cast<size_t>(index)].Reward) {
    const auto type = static_cast<size_t>(reward.RewardType);
    // Types beyond the array's five slots are skipped, and types the milestone does not list stay
    // at 0.
    if (type < qty.size()) qty[type] = reward.Qty;
  }
  const int gem = qty[static_cast<size_t>(DailyLoginRewardType::Gem)];
  // Type 4 is passed before type 3, so this call follows the parameter order of the reward panel,
  // not the numeric order of the types.
  uic()->RewardPanel->SetupData(qty[1], qty[2], qty[4], qty[3], gem, "KEY REWARD");
  if (gem > 0) trc()->LogEvent("earn_gem", "source", "chapter_process");
}

void ClaimWinPanel::CheckShowClaimBtn() {
  if (VideoOffered()) {
    PlayClaimArea("IdleWatch");
    CountdownBtnClaim();
    trc()->LogEvent("ads_show", "source", "ClaimReward");
  } else {
    PlayClaimArea("IdleClaim");
    StartAutoClaim();
  }
}

void ClaimWinPanel::OnReOpen() {
  PanelUIController::OnOpen();
  for (Button* button : {BtnClaim, BtnWatch})
    if (button) button->gameObject().SetActive(true);
  // Ends key steps or counts still waiting, so they cannot open another panel or restart the claim
  // area after this point.
  StopAllCoroutines();
  if (Claimed) return;
  if (VideoOffered()) {
    PlayClaimArea("IdleWatch");
    CountdownBtnClaim();
  } else {
    PlayClaimArea("IdleClaim");
    StartAutoClaim();
  }
}

void ClaimWinPanel::OnClaimX2() {
  if (Claimed) return;
  AdsManager::Instance()->ShowRewardVideo([this] { ClaimX2(); });
}

void ClaimWinPanel::ClaimX2() {
  if (!BeginClaim()) return;
  claimAfterCountUp_ = true;
  Gold = 2 * Gold;
  DoubleReward(GoldBefore, Gold, true);
  trc()->LogEvent("ClaimReward", "type", "X2");
  trc()->LogEvent("ads_viewed", "source", "ClaimReward");
  dm()->GD.X2WinRewardCount = 0;
  // SetupData has already paid one share, so one more makes the double: with 30 water, 30 came on
  // opening, 30 comes now, and the label counts from 30 to 60.
  if (waterEarn > 0) {
    dm()->SetWater(dm()->Water() + waterEarn);
    StartCoroutine(ICountWater(waterEarn, 2 * waterEarn), "ClaimWinPanel.ICountWater");
  }
}

Routine ClaimWinPanel::ICountWater(int from, int to) {
  // The start is half the target, so a tenth of the target gives five steps: 30, 36, 42, 48, 54,
  // then the exact 60 after the loop.
  const double step = static_cast<double>(to) / 10;
  for (double shown = from; shown < to; shown += step) {
    if (TxtWater) TxtWater->text = std::to_string(static_cast<int>(std::floor(shown)));
    co_await RealSeconds(0.1);
  }
  if (TxtWater) TxtWater->text = std::to_string(to);
}

void ClaimWinPanel::OnAddMultiplier() {
  dm()->GD.X2WinRewardCount += 1;
}

void ClaimWinPanel::CheckAchie() {
  // Before the gold is claimed (a milestone's list claimed first) the claim itself runs the steps.
  if (!Claimed || achieChecked_) return;
  // Set before the delay, so another call within that second does not restart the timer.
  achieChecked_ = true;
  TAchie.Kill();
  TAchie = Tween::DelayedCall(
      1, [this] { RunAchie(); }, true);
  TAchie.SetTarget(&gameObject());
}

void ClaimWinPanel::RunAchie() {
  GameData& gd = dm()->GD;
  const int stage = dm()->CurrentStage();
  AskInterstitial();
  UIController* ui = uic();
  if (ui->RatePanel) ui->RatePanel->OnStageWinClaimed(stage);
  if (stage != 8) ShowTutorials(stage);
  // Acts only while the button is still locked, so the mission row is not initialised again after
  // every later win.
  if (stage >= gpr()->UnlockButtonConfig.MissionUnlockStage && ui->BtnMission &&
      !ui->BtnMission->interactable) {
    ui->BtnMission->interactable = true;
    ui->OnDailyMissionItemUIInit();
  }
  const AchievementData& table = gpr()->AchievementDatabase.AchieVictoryStage;
  // Starts at the player's current achievement; a negative id counts as 0.
  for (int j = std::max(0, gd.Achievement.AchieVictoryStageID); j < static_cast<int>(table.Quantity.size());
       ++j) {
    const int target = table.Quantity[static_cast<size_t>(j)];
    // Equality announces a target only on the win that reaches it: a target of 9 fires at current
    // stage 10, and the text says 10.
    if (stage == target + 1 && ui->AchievementUnlockPanel)
      ui->AchievementUnlockPanel->SetupData(
          AchievementRequest::VictoryStage,
          Language::Format(Language::GetKey("TEXT_ACHIEVEMENT_2"), {std::to_string(target + 1)}), j);
  }
}

void ClaimWinPanel::ShowTutorials(int stage) {
  const GameData& gd = dm()->GD;
  const UnlockButtonConfig& unlock = gpr()->UnlockButtonConfig;
  TutorialController* tut = tc();
  // The two booster tutorials need the exact unlock stage, while the lab one below is tried after
  // each later win until it is done.
  if (stage == unlock.AngryUnlockStage && !gd.DoneAngryTut) tut->ShowAngryTut();
  if (stage == unlock.FastGiftUnlockStage && !gd.DoneFastGenTut) tut->ShowFastGenTut();
  const LabResearchSingleDatabase& manual = gpr()->LabResearchDatabase.Manual;
  const int level = gd.LabResearch.Manual.Level;
  // The level condition counts plants from one and HighestPlantLevel from zero, so a condition of
  // 6 is met at index 5.
  if (!gd.DoneLabTut && stage > 4 &&
      dm()->Water() >= LabResearchUIElement::AtLevel(manual.waterNeed, level) &&
      dm()->HighestPlantLevel() >= LabResearchUIElement::AtLevel(manual.conditionLevel, level) - 1)
    tut->ShowLabTut();
}
