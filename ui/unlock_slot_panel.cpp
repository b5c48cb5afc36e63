// The timed slot's two views and its payments; the countdown itself lives in the saved record.
#include "ui/unlock_slot_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"

namespace {
constexpr int kLoginRewardSlot = 6;  // paying for the seventh slot brings the login calendar
constexpr int kFirstSlotView = 5;    // the reduce view's extra part shows from the seventh slot on
}  // namespace

// The count of opened slots doubles as the zero-based index of the next one: with six opened,
// index 6 is the seventh slot.
int UnlockSlotPanel::Slot() const {
  return dm()->GD.SlotUnlockedCount;
}

// Reads the current slot's entry in one table column. An index outside the column gives 0 instead
// of reading past its end, so callers need no range check.
int UnlockSlotPanel::SlotValue(const std::vector<int>& column) const {
  const int c = Slot();
  return c >= 0 && static_cast<size_t>(c) < column.size() ? column[static_cast<size_t>(c)] : 0;
}

// Null when the index has no controller in the battlefield's list, for instance once all of them
// are opened; callers test for it.
GridPlantController* UnlockSlotPanel::SlotController() const {
  const auto& slots = gpc()->GridPlants;
  const int c = Slot();
  return c >= 0 && static_cast<size_t>(c) < slots.size() ? slots[static_cast<size_t>(c)] : nullptr;
}

float UnlockSlotPanel::TimeLeftFraction(int timeLeft, int slotTime) {
  if (slotTime <= 0) return timeLeft > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(timeLeft) / static_cast<float>(slotTime), 0.0f, 1.0f);
}

void UnlockSlotPanel::RefreshGoldButton() {
  if (BtnGold) BtnGold->interactable = GoldWant <= dm()->Gold();
}

void UnlockSlotPanel::OnOpen() {
  PanelUIController::OnOpen();
  // A countdown loop left from an earlier opening would otherwise run on behind the unlock view,
  // and UpdateStatus would close the panel on seeing -1.
  StopAllCoroutines();
  if (GOUnlock) GOUnlock->SetActive(false);
  if (GOReduce) GOReduce->SetActive(false);
  const SlotDatabase& table = gpr()->UnlockSlotCost;
  // -1 means building has not been started, the one state in which OnUnlock and OnUnlockNow take
  // payment. Any other value leads to the countdown view.
  if (dm()->GD.TimeUnlockSlot == -1) {
    const int c = Slot();
    GoldWant =
        c >= 0 && static_cast<size_t>(c) < table.Price.size() ? table.Price[static_cast<size_t>(c)] : 0;
    // Keeps the gold button right while the balance changes with the panel open; OnUnlock and
    // OnClose drop the connection.
    goldChange_ = dm()->OnGoldChange.Connect([this] { RefreshGoldButton(); });
    RefreshGoldButton();
    if (TxtTotalTime) TxtTotalTime->text = GridPlantController::FormatTimeLeft(SlotValue(table.Time));
    if (TxtGold) TxtGold->text = ToolHelper::FormatDouble(GoldWant);
    if (TxtGemUnlockNow) TxtGemUnlockNow->text = std::to_string(SlotValue(table.CostGem));
    if (GOUnlock) GOUnlock->SetActive(true);
  } else {
    StartReduce();
  }
  trc()->LogEvent("ads_show", "source", "UnlockSlot");
}

void UnlockSlotPanel::OnEnable() {
  // StartReduce starts no loop while the object is inactive, so a running timer gets its loop
  // here.
  if (dm()->GD.TimeUnlockSlot >= 0) StartReduce();
}

void UnlockSlotPanel::StartReduce() {
  if (GOReduce) GOReduce->SetActive(true);
  const bool video = AdsManager::Instance()->IsReady();
  if (TfBtnGemReduce) {
    Vector3 at = TfBtnGemReduce->localPosition();
    // Without a video to offer, the gem button moves to x = 0 in place of standing beside the
    // video button; y and z stay as laid out.
    TfBtnGemReduce->SetLocalPosition({video ? kGemButtonBesideVideoX : 0, at.y, at.z});
  }
  if (TfBtnWatchReduce) TfBtnWatchReduce->gameObject().SetActive(video);
  if (GOFirstSlot) GOFirstSlot->SetActive(Slot() > kFirstSlotView);
  // Whole minutes, rounded down: 1800 gives 30 and 90 gives 1.
  const int minutes = SlotValue(gpr()->UnlockSlotCost.TimeReduce) / 60;
  if (TxtMinute) TxtMinute->text = Language::Format("Reduce {0}m", {std::to_string(minutes)});
  // Both OnOpen and OnEnable can lead here, so the old loop is stopped first to leave just one
  // running.
  CReduce.Stop();
  if (gameObject().activeInHierarchy()) CReduce = StartCoroutine(IReduce(), "UnlockSlotPanel.IReduce");
}

Routine UnlockSlotPanel::IReduce() {
  for (;;) {
    UpdateStatus();
    co_await RealSeconds(1);
  }
}

// Redraws the countdown from the saved time without changing it, and sets GemWant, the price OnGem
// charges. A time of 0 or below closes the panel and ends the loop.
void UnlockSlotPanel::UpdateStatus() {
  const int t = dm()->GD.TimeUnlockSlot;
  if (t <= 0) {
    OnClose();
    StopAllCoroutines();
  }
  const SlotDatabase& table = gpr()->UnlockSlotCost;
  if (TxtTimeLeft) TxtTimeLeft->text = " " + GridPlantController::FormatTimeLeft(t);
  const float left = TimeLeftFraction(t, SlotValue(table.Time));
  if (ImgProcess) RectTransform::Of(ImgProcess->gameObject())->SetSize({left * kBarWidth, kBarHeight});
  // The price falls with the time left and is rounded up: 450 of 1800 left at a full price of 10
  // is 2.5, so 3 gems. The bar is then 172.5 wide.
  GemWant = static_cast<int>(std::ceil(left * static_cast<float>(SlotValue(table.GemTimePrice))));
  if (TxtGem) TxtGem->text = std::to_string(GemWant);
}

void UnlockSlotPanel::OnUnlock() {
  DataManager* store = dm();
  // Once the timer is set below, a second tap fails this test and cannot charge again.
  if (store->GD.TimeUnlockSlot != -1 || store->Gold() < GoldWant) return;
  store->SetGold(store->Gold() - GoldWant);
  store->GD.TimeUnlockSlot = SlotValue(gpr()->UnlockSlotCost.Time);
  if (GridPlantController* slot = SlotController()) slot->SetupData(Slot());
  goldChange_.Disconnect();
  if (GOUnlock) GOUnlock->SetActive(false);
  StartReduce();
  // The panel stays open on the countdown here, so the flag waits for OnClose to announce the
  // calendar.
  if (Slot() == kLoginRewardSlot) {
    store->GD.FirstShowLoginReward = true;
    showLoginReward = true;
  }
}

void UnlockSlotPanel::OpenSlotSoon() {
  const int c = Slot();
  // The callback holds the index by value and not the panel, so it does not depend on the panel
  // staying open.
  Tween::DelayedCall(
      0.3f,
      [c] {
        const auto& slots = gpc()->GridPlants;
        // Opened meanwhile by another way: nothing left to do.
        if (dm()->GD.SlotUnlockedCount != c || static_cast<size_t>(c) >= slots.size()) return;
        if (GridPlantController* slot = slots[static_cast<size_t>(c)]) slot->OnBuy();
      },
      true);
}

void UnlockSlotPanel::OnUnlockNow() {
  DataManager* store = dm();
  const int price = SlotValue(gpr()->UnlockSlotCost.CostGem);
  if (store->GD.TimeUnlockSlot != -1 || store->Gem() < price) return;
  store->SetGem(store->Gem() - price);
  trc()->LogSpendGem("unlock_slot_now", price);
  // -3 is neither -1 nor a running time, so OnUnlock, OnUnlockNow and OnGem all refuse a further
  // payment.
  store->GD.TimeUnlockSlot = -3;
  if (GridPlantController* slot = SlotController()) slot->SetupData(Slot());
  OpenSlotSoon();
  OnClose();
  if (Slot() == kLoginRewardSlot) {
    store->GD.FirstShowLoginReward = true;
    showLoginReward = true;
  }
}

void UnlockSlotPanel::OnGem() {
  DataManager* store = dm();
  // GemWant is the amount last shown by UpdateStatus, so the player pays the price on the button
  // even if time has passed since.
  if (store->GD.TimeUnlockSlot < 0 || store->Gem() < GemWant) return;
  store->SetGem(store->Gem() - GemWant);
  trc()->LogSpendGem("unlock_slot_now", GemWant);
  OnClose();
  store->GD.TimeUnlockSlot = -3;
  const std::string stage = Language::Format("sg{0}", {std::to_string(store->CurrentStage() + 1)});
  trc()->LogEvent("UnlockSlot", "stage", stage, "type", "use gem");
  trc()->LogEvent("ads_viewed", "source", "UnlockSlot");
  if (GridPlantController* slot = SlotController()) slot->SetupData(Slot());
  OpenSlotSoon();
}

void UnlockSlotPanel::OnWatch() {
  AdsManager::Instance()->ShowRewardVideo([this] {
    DataManager* store = dm();
    // A timer finished or paid for meanwhile keeps its state; only a running one is cut.
    if (store->GD.TimeUnlockSlot >= 0)
      store->GD.TimeUnlockSlot -= SlotValue(gpr()->UnlockSlotCost.TimeReduce);
    // The stage is logged counting from one: a current stage of 4 becomes "sg5".
    const std::string stage = Language::Format("sg{0}", {std::to_string(store->CurrentStage() + 1)});
    trc()->LogEvent("UnlockSlot", "stage", stage, "type", "watch ad");
    OnClose();
  });
}

void UnlockSlotPanel::OnClose() {
  PanelUIController::OnClose(false);
  goldChange_.Disconnect();
  if (!showLoginReward) return;
  // Cleared before the event is scheduled, so closing again does not raise it twice.
  showLoginReward = false;
  Tween::DelayedCall(
      0.3f, [this] { OnLoginRewardDue.Invoke(); }, true)
      .SetTarget(&gameObject());
}
