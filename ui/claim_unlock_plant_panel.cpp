// New plant level: pays the price of an earlier level and the level's gems; a video multiplies both.
#include "ui/claim_unlock_plant_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"
#include "ui/ui_controller.h"

// Pays gold and gems for reaching a plant level, either plainly or multiplied after a rewarded
// video. SetupData fills the panel, starts the video offer or the automatic claim, and leaves the
// gem payment in ClaimCallback. ClaimX2 enlarges Gold and gemReward, and the callback reads
// gemReward when it runs. X2UnlockPlantRewardCount links one opening to the next: plain claims can
// raise it, a watched video sets it to 0, and Multiplier turns it into the factor on offer.
int ClaimUnlockPlantPanel::Multiplier() const {
  const int n = dm()->GD.X2UnlockPlantRewardCount;
  return n >= 2 && n < 5 ? 3 : 2;
}

void ClaimUnlockPlantPanel::OnAddMultiplier() {
  // The count moves only past plant level index 3, in line with the level > 3 test under which
  // SetupData offers the video.
  if (dm()->HighestPlantLevel() > 3) dm()->GD.X2UnlockPlantRewardCount += 1;
}

void ClaimUnlockPlantPanel::SetupData(int level) {
  Level = level;
  for (Button* button : {BtnClaim, BtnWatch})
    if (button) button->interactable = true;
  if (TxtWatch) TxtWatch->text = GetX(Multiplier());
  // Drops the callback of the previous opening, so nothing that runs during this set-up can pay
  // it; the new one is assigned at the end.
  ClaimCallback = nullptr;
  if (TxtLevel) TxtLevel->text = "Level " + std::to_string(level + 1);
  if (SkePlant) SkePlant->sprite = "icon_plant_" + std::to_string(level);

  const GamePlayResource* tables = gpr();
  const auto& rewardLevels = tables->PlantDatabase.UnlockRewardPlantLevel;
  // Table entries count from one and PlantPrice takes an index from zero: an entry of 4 prices
  // index 3. Past the table's end, level 6 prices index 5, and level 0 gives -1, which the max
  // below lifts to 0.
  const int paidLevel = level >= 0 && static_cast<size_t>(level) < rewardLevels.size()
                            ? rewardLevels[static_cast<size_t>(level)] - 1
                            : level - 1;
  const double gold = gpc()->PlantPrice(std::max(0, paidLevel));
  gemReward = level >= 0 && static_cast<size_t>(level) < tables->PlantDatas.size()
                  ? tables->PlantDatas[static_cast<size_t>(level)].GemPrizeUnlock
                  : 0;
  if (TxtGem) {
    TxtGem->gameObject().SetActive(gemReward > 0);
    TxtGem->text = std::to_string(gemReward);
  }

  sc()->PlaySound("unlock_plant");
  ClaimRewardPanel::SetupData(gold, dm()->GD.DoubleRiching);

  if (level > 3 && VideoOffered()) {
    PlayClaimArea("IdleWatch");
    CountdownBtnClaim();
    trc()->LogEvent("ads_show", "source", "ClaimReward");
  } else {
    PlayClaimArea("IdleClaim");
    TAutoClaim.Kill();
    // Level index 1 is the guided tutorial's: it waits for the tap.
    if (level != 1) {
      TAutoClaim = Tween::DelayedCall(
          0.25f,
          [this] {
            // The panel may have been closed within the quarter second, so the flag is tested when
            // the timer fires.
            if (IsOpen) StartAutoClaim();
          },
          true);
      TAutoClaim.SetTarget(&gameObject());
    }
  }

  ClaimCallback = [this] {
    // Read when the claim runs, not when the callback is stored: 5 gems tripled by ClaimX2 are
    // paid here as 15.
    if (gemReward > 0) {
      Vector3 at = TxtGem ? TxtGem->transform().position() : Vector3{};
      uic()->AddGem(gemReward, {at.x, at.y}, true);
      trc()->LogEvent("earn_gem", "source", "unlock_plant");
    }
    AskInterstitial();
    // A plain claim passes the video by: the next offer grows.
    if (!claimAfterCountUp_) OnAddMultiplier();
    uic()->CheckButtons();
  };
}

void ClaimUnlockPlantPanel::OnClaimX2() {
  if (Claimed) return;
  AdsManager::Instance()->ShowRewardVideo([this] { ClaimX2(); });
}

void ClaimUnlockPlantPanel::ClaimX2() {
  if (!BeginClaim()) return;
  TAutoClaim.Kill();
  claimAfterCountUp_ = true;
  // Taken before the count is reset below: a count of 3 gives the factor 3 here but would give 2
  // afterwards.
  const int m = Multiplier();
  Gold = m * Gold;
  const int gemBefore = gemReward;
  gemReward = m * gemReward;
  if (gemReward > gemBefore)
    StartCoroutine(ICountGem(gemBefore, gemReward), "ClaimUnlockPlantPanel.ICountGem");
  DoubleReward(GoldBefore, Gold, true);
  trc()->LogEvent("ClaimReward", "type", m == 2 ? "X2" : "X3");
  trc()->LogEvent("ads_viewed", "source", "ClaimReward");
  dm()->GD.X2UnlockPlantRewardCount = 0;
}

Routine ClaimUnlockPlantPanel::ICountGem(int from, int to) {
  // The step scales with the gap, so the number of frames does not depend on the amount. With a
  // fixed step of 0.02, going from 5 to 15 adds 0.2 a frame and takes about 50 frames.
  const double step = static_cast<double>(to - from) * static_cast<double>(Time::fixedDeltaTime());
  co_await RealSeconds(0.5);
  for (double shown = from; shown < to; shown += step) {
    if (TxtGem) TxtGem->text = std::to_string(static_cast<int>(std::floor(shown)));
    co_await NextFrame();
  }
  // The loop stops short of the target and rounds down, so the exact total is written last.
  if (TxtGem) TxtGem->text = std::to_string(to);
}
