// Achievement rows: the tier shown from the saved progress, the pop-up for a reached tier, claims for gems.
#include "ui/achievement_item.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/mission_panel.h"
#include "ui/ui_controller.h"

namespace {
// Draws an achievement row from the saved progress and the tier tables, and pays its gems when
// claimed. SetupData finds the current tier by its saved index, fills Target, Reward, CurrentQty
// and ProgressPlayerData, and then updates the widgets from them. OnClaim relies on those fields,
// so a row must be set up before it can pay; it then moves the saved index on and runs SetupData
// again to show the next tier. Plant rows follow one of three tracks with stars, the counted kinds
// one index each, and a row whose index leaves its table is hidden.
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
std::string Num(int n) {
  return std::to_string(n);
}
bool Valid(int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) < size;
}

// A plant track's three saved fields.
struct PlantTrack {
  // References into the saved record: writing through a track changes the save directly.
  int& id;
  int& star;
  AchievementProgressPlayerData& progress;
};
// Tracks count from zero while the field names count from one; a value other than 1 or 2 gives the
// first track.
PlantTrack TrackOf(AchievementPlayerData& a, int track) {
  switch (track) {
    case 1:
      return {a.AchieGetPlantID2, a.AchieGetPlantStar2, a.ProgressAchieGetPlant2};
    case 2:
      return {a.AchieGetPlantID3, a.AchieGetPlantStar3, a.ProgressAchieGetPlant3};
    default:
      return {a.AchieGetPlantID1, a.AchieGetPlantStar1, a.ProgressAchieGetPlant1};
  }
}

// The tier index and progress of a counted kind.
struct KindTrack {
  // All three pointers are null for a request that is not a counted kind, so test one before use.
  int* id;
  AchievementProgressPlayerData* progress;
  const AchievementData* table;
  const char* key;
};
KindTrack KindOf(AchievementPlayerData& a, const AchievementDatabase& db, AchievementRequest request) {
  switch (request) {
    case AchievementRequest::VictoryStage:
      return {&a.AchieVictoryStageID, &a.ProgressVictoryStage, &db.AchieVictoryStage, "TEXT_ACHIEVEMENT_2"};
    case AchievementRequest::UnlockSlot:
      return {&a.AchieUnlockSlotID, &a.ProgressUnlockSlot, &db.AchieUnlockSlot, "TEXT_ACHIEVEMENT_3"};
    case AchievementRequest::KillMiniBoss:
      return {&a.AchieKillMiniBossID, &a.ProgressKillMiniBoss, &db.AchieKillMiniBoss, "TEXT_ACHIEVEMENT_4"};
    case AchievementRequest::CompleteDailyMission:
      return {&a.AchieCompleteDailyMissionID, &a.ProgressCompleteDailyMission, &db.AchieCompleteDailyMission,
              "TEXT_ACHIEVEMENT_5"};
    case AchievementRequest::WatchVideoAds:
      return {&a.AchieWatchVideoAdsID, &a.ProgressWatchVideoAds, &db.AchieWatchVideoAds,
              "TEXT_ACHIEVEMENT_6"};
    default:
      return {nullptr, nullptr, nullptr, ""};
  }
}
}  // namespace

float AchievementItem::Fill() const {
  return ImgProgress ? ImgProgress->fillAmount() : 0;
}

// Clearing Done matters as well as hiding: OnClaim then returns before it pays.
void AchievementItem::Exhausted() {
  gameObject().SetActive(false);
  Done = false;
}

// The text is formatted here, so the queued pop-up holds a finished string. The level counts from
// zero; the pop-up adds one.
void AchievementItem::Announce(const std::string& key, std::vector<std::string> args, int level) {
  if (AchievementUnlockPanel* popUp = uic()->AchievementUnlockPanel)
    popUp->SetupData(Request, Language::Format(Language::GetKey(key), args), level);
}

void AchievementItem::SetupData(AchievementRequest requesttype, bool playAnim) {
  if (playAnim && Anim) Anim->Play("AchievementItemPop");
  // Every star goes dark first, since only the plant branch lights them again.
  for (size_t i = 0; i < Star.size(); ++i) {
    SetActive(Star[i], false);
    SetActive(StarOn[i], false);
  }
  // OnClaim passes None, so the redraw after a claim raises no pop-up.
  const bool announce = requesttype == AchievementRequest::All || requesttype == Request;
  GameData& gd = dm()->GD;
  const AchievementDatabase& db = gpr()->AchievementDatabase;

  if (Request == AchievementRequest::GetPlant) {
    const AchievementGetPlantData& table = db.AchieGetPlant;
    PlantTrack track = TrackOf(gd.Achievement, AchieGetPlantID);
    const int i = track.id;
    // Past its table the track has nothing to show: hidden before any list is read.
    if (!Valid(i, table.Condition.size()) || !Valid(i, table.Quantity.size()) ||
        !Valid(i, table.Reward.size()) || table.Quantity[static_cast<size_t>(i)].empty()) {
      Exhausted();
      return;
    }
    const std::vector<int>& targets = table.Quantity[static_cast<size_t>(i)];
    const std::vector<int>& rewards = table.Reward[static_cast<size_t>(i)];
    const int tiers = static_cast<int>(targets.size());
    // The check above guarantees at least one tier, which keeps the clamp's upper bound from
    // falling below its lower one. The result is written back to the save.
    track.star = std::clamp(track.star, 0, tiers - 1);
    const int s = track.star;
    ProgressPlayerData = &track.progress;
    CurrentQty = track.progress.Quantity;
    const int plantLevel = table.Condition[static_cast<size_t>(i)] + 1;
    if (announce && !(announcedCondition_ == i && announcedQty_ == CurrentQty)) {
      // Starts at the current star, so claimed tiers are not announced again.
      for (int t = s; t < tiers; ++t)
        if (targets[static_cast<size_t>(t)] == CurrentQty) {
          // Each condition takes four levels: condition 2 with tier 1 gives 1 + 4 * 2 = 9, shown
          // as 10.
          Announce("TEXT_ACHIEVEMENT_1", {Num(CurrentQty), Num(plantLevel)}, t + 4 * i);
          announcedCondition_ = i;
          announcedQty_ = CurrentQty;
          break;
        }
    }
    Target = targets[static_cast<size_t>(s)];
    Reward = Valid(s, rewards.size()) ? rewards[static_cast<size_t>(s)] : 0;
    TotalStar = tiers;
    // With three tiers and s = 2, three stars are shown and two of them lit.
    for (int k = 0; k < std::min<int>(tiers, static_cast<int>(Star.size())); ++k) {
      SetActive(Star[static_cast<size_t>(k)], true);
      SetActive(StarOn[static_cast<size_t>(k)], k < s);
    }
    if (TxtName)
      TxtName->text =
          Language::Format(Language::GetKey("TEXT_ACHIEVEMENT_1"), {Num(Target), Num(plantLevel)});
  } else {
    KindTrack kind = KindOf(gd.Achievement, db, Request);
    if (!kind.table) {
      Exhausted();
      return;
    }
    const std::vector<int>& targets = kind.table->Quantity;
    const int id = *kind.id;
    ProgressPlayerData = kind.progress;
    CurrentQty = kind.progress->Quantity;
    if (!Valid(id, targets.size()) || !Valid(id, kind.table->Reward.size())) {
      Exhausted();
      return;
    }
    Target = targets[static_cast<size_t>(id)];
    Reward = kind.table->Reward[static_cast<size_t>(id)];
    const bool passedKind =
        Request == AchievementRequest::VictoryStage || Request == AchievementRequest::UnlockSlot;
    if (passedKind) {
      // The event was counted, or the stage or slot is already behind the player.
      const int passed = Request == AchievementRequest::VictoryStage ? gd.CurrentStage : gd.SlotUnlockedCount;
      // Only the row's copy is raised, not the saved Quantity. With Target 6 and seven slots open,
      // 6 < 7 makes the row complete even if no event was counted.
      if (CurrentQty >= 1 || Target < passed) CurrentQty = Target;
      if (TxtName) TxtName->text = Language::Format(Language::GetKey(kind.key), {Num(Target + 1)});
      if (announce && Request == AchievementRequest::UnlockSlot)
        for (int t = id; t < static_cast<int>(targets.size()); ++t)
          if (targets[static_cast<size_t>(t)] == gd.SlotUnlockedCount)
            Announce(kind.key, {Num(targets[static_cast<size_t>(t)] + 1)}, t);
    } else {
      if (TxtName) TxtName->text = Language::Format(Language::GetKey(kind.key), {Num(Target)});
      if (announce)
        for (int t = id; t < static_cast<int>(targets.size()); ++t)
          if (targets[static_cast<size_t>(t)] == CurrentQty)
            Announce(kind.key, {Num(targets[static_cast<size_t>(t)])}, t);
    }
  }

  gameObject().SetActive(true);
  const size_t icon = static_cast<size_t>(Request);
  if (ImgIconAchievement && icon < SprIconAchievement.size())
    ImgIconAchievement->sprite = SprIconAchievement[icon];
  // Keeps the division below from a zero target.
  const float target = static_cast<float>(std::max(1, Target));
  const bool oneShot =
      Request == AchievementRequest::VictoryStage || Request == AchievementRequest::UnlockSlot;
  if (ImgProgress)
    ImgProgress->SetFillAmount(oneShot ? (CurrentQty >= Target ? 1.f : 0.f)
                                       : static_cast<float>(CurrentQty) / target);
  if (TxtProgress)
    TxtProgress->text =
        oneShot ? Num(std::min(1, CurrentQty >= Target ? 1 : 0)) + "/1" : Num(CurrentQty) + "/" + Num(Target);
  if (TxtRewardQty) TxtRewardQty->text = "+" + Num(Reward);
  // Done is saved and stays set until a claim resets it, so a reached tier remains reached.
  if (!ProgressPlayerData->Done && CurrentQty >= Target) ProgressPlayerData->Done = true;
  if (BtnGo) BtnGo->gameObject().SetActive(!ProgressPlayerData->Done);
  Done = ProgressPlayerData->Done && !ProgressPlayerData->Claim;
  if (BtnClaim) BtnClaim->gameObject().SetActive(Done);
}

void AchievementItem::OnClaim() {
  if (!Done || !ProgressPlayerData) return;  // pays once per tier
  // Dropped before paying, so another call cannot pay the same tier; SetupData sets it again if
  // the next tier is already reached.
  Done = false;
  UIController* ui = uic();
  // Must come before SetupData below, which overwrites Reward with the next tier's.
  ui->AddGem(Reward, {0, 0}, true);
  trc()->LogEarnGem("achievement", Reward);
  GameData& gd = dm()->GD;
  AchievementPlayerData& a = gd.Achievement;
  switch (Request) {
    case AchievementRequest::GetPlant: {
      PlantTrack track = TrackOf(a, AchieGetPlantID);
      track.star = std::max(0, track.star) + 1;
      // Quantity is kept: with targets 5 and 10, a claim at 5 goes on from 5/10.
      track.progress.Done = false;
      track.progress.Claim = false;
      if (track.star >= TotalStar) {
        // Every tier of this plant claimed: the track takes the next condition nobody follows yet.
        a.AchieGetPlantHighestID += 1;
        // With tracks on conditions 0, 1 and 2 and a highest of 2, the finished track moves to 3,
        // and its count restarts from zero.
        track.id = a.AchieGetPlantHighestID;
        track.star = 0;
        track.progress = AchievementProgressPlayerData{};
      }
      break;
    }
    case AchievementRequest::VictoryStage:
    case AchievementRequest::UnlockSlot: {
      // The whole progress is reset here: a Quantity of 1 left over would make SetupData treat the
      // next tier as reached.
      KindTrack kind = KindOf(a, gpr()->AchievementDatabase, Request);
      *kind.id += 1;
      *kind.progress = AchievementProgressPlayerData{};
      break;
    }
    default: {
      // These kinds count on across tiers, so just the two flags are cleared.
      KindTrack kind = KindOf(a, gpr()->AchievementDatabase, Request);
      if (!kind.id) break;
      *kind.id += 1;
      kind.progress->Done = false;
      kind.progress->Claim = false;
      break;
    }
  }
  SetupData(AchievementRequest::None, true);
  // Sorting comes after SetupData because the rows are ordered by the fill it has just changed.
  if (MissionPanel* panel = ui->MissionPanel) {
    panel->SortAchie();
    panel->CheckNotiTab();
  }
}

void AchievementItem::OnAction() {
  MissionPanel* panel = uic()->MissionPanel;
  if (!panel) return;
  switch (Request) {
    case AchievementRequest::GetPlant:
      panel->OnClose();
      panel->OnGoShop.Invoke();
      break;
    case AchievementRequest::WatchVideoAds:
      // Unlike the other branches, this one does not close the mission panel itself.
      panel->OnGoFreeGem.Invoke();
      break;
    default:
      panel->OnClose();
      break;
  }
}
