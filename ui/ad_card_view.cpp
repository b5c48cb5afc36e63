// The sponsored card follows the service's state each frame, paused game or not.
#include "ui/ad_card_view.h"

#include <cmath>
#include <string>

#include "ads/demo_mediation_service.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

// Update reads the service's banner and card state afresh on each call and keeps none itself; Show
// switches an object only when its active flag differs from the one wanted.
void Show(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void AdCardView::Update() {
  if (!Service) return;
  Show(GOBanner, Service->BannerShown());
  const DemoMediationService::Card card = Service->Showing();
  Show(GOCard, card != DemoMediationService::Card::None);
  if (card == DemoMediationService::Card::None) return;
  const bool rewarded = card == DemoMediationService::Card::Rewarded;
  // Rounded up, so 0.2 seconds left still reads 1 and the closing text waits for zero.
  const int left = static_cast<int>(std::ceil(Service->CardSecondsLeft()));
  if (TxtTitle) TxtTitle->text = rewarded ? "SPONSORED VIDEO" : "SPONSORED";
  if (TxtCountdown)
    TxtCountdown->text = left > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(left)
                                  : (rewarded ? "Reward earned!" : "");
  if (BtnClose) Show(&BtnClose->gameObject(), Service->CardCanClose());
  // A rewarded card offers skip until it can close, so the two buttons never show together.
  if (BtnSkip) Show(&BtnSkip->gameObject(), rewarded && !Service->CardCanClose());
}
