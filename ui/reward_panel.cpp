// The reward list: rows for what is above 0, paid in one claim with each booster flying to its button.
#include "ui/reward_panel.h"

#include <functional>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "ui/claim_win_panel.h"
#include "ui/ui_controller.h"

namespace {
// A quantity of 0 or less hides the row; its text is still written, so nothing stale remains from
// an earlier reward.
void Row(GameObject* row, Text* text, int qty) {
  if (row) row->SetActive(qty > 0);
  if (text) text->text = "x" + std::to_string(qty);
}
// The flights need only x and y, so z is dropped; a missing object gives the default vector
// instead of a null access.
Vector2 XY(const GameObject* object) {
  if (!object) return {};
  Vector3 p = object->transform().position();
  return {p.x, p.y};
}
}  // namespace

// Clears the claim latch and enables the button again, since the same panel serves one reward
// after another. The amounts are stored for OnClaim, which pays from these fields and not from the
// row texts.
void RewardPanel::SetupData(int ab, int fg, int am, int dr, int gem, const std::string& title) {
  if (TxtTitle) TxtTitle->text = title;
  PanelUIController::OnOpen();
  claimed_ = false;
  if (BtnClaim) BtnClaim->interactable = true;
  Row(GOAB, TxtAB, ab);
  Row(GOFG, TxtFG, fg);
  Row(GOAM, TxtAM, am);
  Row(GODR, TxtDR, dr);
  Row(GOGem, TxtGem, gem);
  AB = ab, FG = fg, AM = am, DR = dr, Gem = gem;
}

void RewardPanel::OnClaim() {
  if (claimed_) return;
  // Set before anything is paid, so a second tap during the closing animation returns at the check
  // above.
  claimed_ = true;
  if (BtnClaim) BtnClaim->interactable = false;
  OnClose();
  DataManager* store = dm();
  UIController* ui = uic();
  // The boosters are in the record before any icon starts to fly, so the payment does not depend
  // on a flight: fly does nothing when the quantity is 0 or the target button is missing.
  store->SetBoostAngry(store->BoostAngry() + AB);
  store->SetBoostFastGen(store->BoostFastGen() + FG);
  if (Gem > 0) ui->AddGem(Gem, XY(GOGem), true);
  store->SetBoostDoubleRich(store->BoostDoubleRich() + DR);
  store->SetBoostAutoMerge(store->BoostAutoMerge() + AM);

  auto fly = [ui](int qty, GameObject* row, Button* to, const std::string& sprite,
                  std::function<void()> badge) {
    if (qty <= 0 || !to) return;
    ui->SpawnSomething(sprite, 1, 1, XY(row), XY(&to->gameObject()), nullptr, std::move(badge), true, true);
  };
  fly(AB, GOAB, ui->BtnAngry, ui->SrIconAngry, [ui] { ui->UpdateAngryBtn(); });
  fly(FG, GOFG, ui->BtnFastGen, ui->SrIconFastGen, [ui] { ui->UpdateFastGenBtn(); });
  fly(DR, GODR, ui->BtnDoubleRich, ui->SrIconFastGen, [ui] { ui->UpdateDoubleRichBtn(); });
  fly(AM, GOAM, ui->BtnAutoMerge, ui->SrIconFastGen, [ui] { ui->UpdateAutoMergeBtn(); });

  RefreshButtonsLater(TRefresh, ui);

  // LastPanelOpen still names the win panel if this list was opened over it; only then is its
  // achievement check run.
  if (ui->ClaimWinPanel && ui->LastPanelOpen == ui->ClaimWinPanel) ui->ClaimWinPanel->CheckAchie();
}

void RewardPanel::RefreshButtonsLater(TweenHandle& handle, UIController* ui) {
  // A new call drops the waiting refresh, so two pay-outs within a second lead to one redraw, a
  // second after the later one.
  handle.Kill();
  handle = Tween::DelayedCall(1, [ui] {
    ui->UpdateAngryBtn();
    ui->UpdateFastGenBtn();
    ui->UpdateDoubleRichBtn();
    ui->UpdateAutoMergeBtn();
    ui->CheckButtons();
  });
  // The target is the UI controller and not the paying panel, matching the callback, which uses
  // nothing but ui.
  handle.SetTarget(&ui->gameObject());
}
