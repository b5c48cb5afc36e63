// Stage lost: a lost boss sends the player back a stage; the damage summary and the booster offer follow.
#include "ui/claim_lose_panel.h"

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "shell/sound_controller.h"
#include "ui/fast_gen_panel.h"
#include "ui/ui_controller.h"

namespace {
// Fills the stage-lost panel, records a new best damage and leads to the fast-generation offer.
// SetupData opens the panel through the base class and schedules the stage restart. Without a new
// best the offer follows at once; with one it waits until the gold is claimed through
// OnClaimNotClose. The offer then leads to a held booster, a video or a gem payment.
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void ClaimLosePanel::SetupData(double gold) {
  ClaimRewardPanel::SetupData(gold, false);
  // A lost boss sends the player back to the stage before it.
  if (dm()->CurrentStage() % 5 == 4) dm()->SetCurrentStage(dm()->CurrentStage() - 1);
  if (BtnClaim) {
    BtnClaim->interactable = true;
    BtnClaim->gameObject().SetActive(true);
  }
  // Drops a callback left from an earlier opening, so this claim cannot run it.
  ClaimCallback = nullptr;
  if (TxtQty) TxtQty->text = "x" + std::to_string(dm()->BoostFastGen());
  for (GameObject* offer : {GOBoost, GOBHave, GOBWatch, GOBGem, GOBtnSkip}) SetActive(offer, false);

  GameData& gd = dm()->GD;
  const double total = gpc()->TotalDamage;
  // Read after the step back: a boss lost at stored stage 9 has become 8, and the text is "STAGE
  // 9".
  if (TxtStage) TxtStage->text = "STAGE " + std::to_string(dm()->CurrentStage() + 1);
  // Shows the old best, since the record is updated further down.
  if (TxtBestTotalDamaqge) TxtBestTotalDamaqge->text = ToolHelper::FormatDouble(gd.BestTotalDamage);
  if (TxtTotalDamaqge) TxtTotalDamaqge->text = ToolHelper::FormatDouble(total);
  // Strictly greater, so equalling the best is not a new one.
  const bool newBest = total > gd.BestTotalDamage;
  SetActive(GOReward, newBest);
  if (newBest) {
    VLGroupSpacing = kSpacingNewBest;
    SetActive(SkeNewBest, false);
    StartCoroutine(IShowNewBest(), "ClaimLosePanel.IShowNewBest");
    gd.BestTotalDamage = total;
  } else {
    VLGroupSpacing = kSpacing;
    ShowBoosts();
  }

  // A restart still pending from an earlier opening is cancelled, so only one can fire.
  TRestart.Kill();
  TRestart = Tween::DelayedCall(1.0f, [] {
    gpc()->RestartStage();
    sc()->PlayBGM("BGM1");
    sc()->StopWarning();
  });
  TRestart.SetTarget(&gameObject());
}

Routine ClaimLosePanel::IShowNewBest() {
  co_await RealSeconds(0.8);
  SetActive(SkeNewBest, true);
  if (auto* anim = SkeNewBest ? SkeNewBest->GetComponent<Animator>() : nullptr) anim->Play("start_win");
}

void ClaimLosePanel::ShowBoosts() {
  StartCoroutine(IShowBoosts(), "ClaimLosePanel.IShowBoosts");
}

Routine ClaimLosePanel::IShowBoosts() {
  // Waits in real time because the base set-up has set the game's time scale to zero.
  co_await RealSeconds(1);
  SetActive(GOBoost, true);
  const bool held = dm()->BoostFastGen() > 0;
  SetActive(GOBHave, held);
  // With a booster in stock only the "have" group is shown; otherwise the video and gem choices
  // appear together.
  SetActive(GOBWatch, !held);
  SetActive(GOBGem, !held);
  co_await RealSeconds(3);
  SetActive(GOBtnSkip, true);
}

void ClaimLosePanel::OnClaimNotClose() {
  // Checked before the base call, which sets Claimed itself. A second tap therefore cannot start
  // the offer sequence again.
  if (Claimed) return;
  ClaimRewardPanel::OnClaimNotClose();
  ShowBoosts();
}

// A held booster takes the player to the fast-generation panel and no video is shown. Otherwise
// the video is requested and its completion starts the fast generation.
void ClaimLosePanel::OnWatch() {
  const bool held = dm()->BoostFastGen() > 0;
  OnClose();
  if (held) {
    if (FastGenPanel* panel = uic()->FastGenPanel) panel->OnOpenNotFree();
    return;
  }
  uic()->LastPanelOpen = nullptr;  // nothing to come back to after the video
  AdsManager::Instance()->ShowRewardVideo([this] { OnWatchDone(); });
  trc()->LogEvent("BuyGenPlantBoost", "type", "useLose");
}

void ClaimLosePanel::OnGem() {
  // With too few gems nothing happens and the panel stays open, leaving the other choices.
  if (dm()->Gem() < kGemPrice) return;
  dm()->SetGem(dm()->Gem() - kGemPrice);
  trc()->LogSpendGem("lose_reward_x2", kGemPrice);
  OnClose();
  gpc()->StartFastGen(false);
}

void ClaimLosePanel::OnWatchDone() {
  gpc()->StartFastGen(false);
}

void ClaimLosePanel::OnClose() {
  PanelUIController::OnClose();
}
