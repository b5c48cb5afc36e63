// The daily cap of paid videos on a watch button, with its countdown to the next local midnight.
#include "ui/ads_button_controller.h"

#include "ads/ads_manager.h"
#include "engine/date_time.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "tables/game_play_resource.h"

// Check decides how the watch button looks: hidden without a video, greyed at the daily cap,
// otherwise usable. It runs whenever the object is enabled, and it alone starts ICountDown, which
// rewrites the time text each second through AdsCountdownText. CCountDown holds the running
// countdown so that the next Check can stop it.
std::string AdsCountdownText(int seconds) {
  const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60,
            secs = seconds % 60;
  if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h";
  if (hours > 0)
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(secs) + "s";
  if (minutes > 0) return std::to_string(minutes) + "m " + std::to_string(secs) + "s";
  return std::to_string(secs) + "s";
}

namespace {

void PlaceX(Button* button, float x) {
  if (!button) return;
  RectTransform* rect = RectTransform::Of(button->gameObject());
  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

void AdsButtonController::Check() {
  // Stopped before anything else, so repeated checks never leave two countdowns writing the same
  // text, and the early return below leaves none.
  CCountDown.Stop();
  // A cap reached on an earlier day is lifted by the store's new-day step here.
  dm()->SetLastOnlineDay(DateTime::Now().DayOfYear());
  AdsManager* ads = AdsManager::Instance();
  if (!ads->IsReady()) {
    PlaceX(BtnGem, 0);
    if (BtnWatch) BtnWatch->gameObject().SetActive(false);
    return;
  }
  PlaceX(BtnGem, PosBtnGemX);
  const bool capped = dm()->GD.AdsShowCount >= gpr()->AdsConfig.MaxAdsShow;
  if (BtnWatch) {
    BtnWatch->gameObject().SetActive(true);
    BtnWatch->interactable = !capped;
  }
  if (TxtTime) TxtTime->text.clear();
  if (gameObject().activeInHierarchy() && capped && ads->IsReady())
    CCountDown = StartCoroutine(ICountDown(), "ICountDown");
}

Routine AdsButtonController::ICountDown() {
  for (;;) {
    const DateTime now = DateTime::Now();
    // Worked out from the clock each time rather than counted down, so delays do not add up: at
    // 23:59:30 it gives 30.
    const int left = static_cast<int>((now.Date().AddDays(1) - now).TotalSeconds());
    if (TxtTime) TxtTime->text = "(Available in " + AdsCountdownText(left) + ")";
    co_await RealSeconds(1);
  }
}
