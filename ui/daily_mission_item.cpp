// A daily mission row: the gold reward follows the shop's price, a claim pays once, go opens the way there.
#include "ui/daily_mission_item.h"

#include <algorithm>

#include "battlefield/gameplay_controller.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "tables/game_play_resource.h"
#include "ui/mission_panel.h"
#include "ui/ui_controller.h"

namespace {
// Fills one daily mission row, keeps its progress and buttons current, and pays its reward. The
// row stores only a place in the list; Data and Mission look the record up on each call and give
// null when there is none. SetupData comes first, as it sets the place and the gold amount that
// OnClaim later pays. OnClaim marks, pays and redraws through UpdateProcess, while OnAction leaves
// the mission panel for the feature the mission asks for.
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void ShowButton(Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
Vector2 WorldXY(const GameObject& object) {
  const Vector3 p = object.transform().position();
  return {p.x, p.y};
}
}  // namespace

DailyMissionPlayerData* DailyMissionItem::Data() {
  auto& list = dm()->GD.DailyMission;
  if (index_ < 0 || static_cast<size_t>(index_) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index_)];
}

const DailyMissionData* DailyMissionItem::Mission() {
  const DailyMissionPlayerData* data = Data();
  return data ? data->Mission(gpr()->DailyMissionData) : nullptr;
}

void DailyMissionItem::SetupData(int index) {
  index_ = index;
  const DailyMissionData* mission = Mission();
  // With no mission at this place the row keeps its former texts and reward, though the index has
  // already changed.
  if (!mission) return;
  if (TxtName) TxtName->text = mission->Name();
  // Half the price of a plant at the shop's level, so the reward grows with the player.
  reward = gpc()->PlantPrice(dm()->ShopLevelPlant()) * 0.5;
  const bool gem = mission->RewardType == DailyMissionRewardType::Gem;
  if (TxtRewardQty)
    TxtRewardQty->text =
        "+" + (gem ? std::to_string(mission->RewardQuantity) : ToolHelper::FormatDouble(reward));
  if (ImgRewardIcon) {
    ImgRewardIcon->sprite = gem ? SrIconGem : SrIconGold;
    ImgRewardIcon->SetNativeSize();
  }
  UpdateProcess();
  // The record cannot be null here, since Mission returned a value only by going through it.
  Done = Data()->Done;
}

void DailyMissionItem::UpdateProcess() {
  const DailyMissionPlayerData* data = Data();
  const DailyMissionData* mission = Mission();
  if (!data || !mission) return;
  SetActive(GOTextClaim, true);
  // The floor of 1 keeps a goal of 0 from dividing by zero; the text below still shows the table's
  // own number.
  const int target = std::max(1, mission->Quantity);
  if (ImgProcess)
    ImgProcess->SetFillAmount(static_cast<float>(data->Quantity()) / static_cast<float>(target));
  if (TxtProcess)
    TxtProcess->text = std::to_string(std::min(data->Quantity(), mission->Quantity)) + "/" +
                       std::to_string(mission->Quantity);
  // A row has three states: unfinished shows go, finished but unpaid shows claim, and paid shows
  // the mark.
  ShowButton(BtnGo, !data->Done);
  ShowButton(BtnClaim, data->Done && !data->Claim);
  SetActive(GOClear, data->Claim);
  // Has to follow the general states, because it overrides them: the main screen's row never shows
  // go, the mark or the caption.
  if (IsUI) {
    ShowButton(BtnGo, false);
    SetActive(GOClear, false);
    SetActive(GOTextClaim, false);
    if (Anim && data->Done && !data->Claim) Anim->Play("Breath");
  }
}

void DailyMissionItem::OnClaim() {
  UIController* ui = uic();
  // The main screen's row only opens the mission panel; the payment happens on the row inside it.
  if (IsUI) {
    if (ui->MissionPanel) ui->MissionPanel->OnOpen();
    return;
  }
  DailyMissionPlayerData* data = Data();
  const DailyMissionData* mission = Mission();
  if (!data || !mission || !data->Done || data->Claim) return;  // pays once, and only when done
  // Set before any payment or redraw, so a repeated call returns above and UpdateProcess draws the
  // row as paid.
  data->Claim = true;
  ui->OnDailyMissionItemUIInit();
  if (mission->RewardType == DailyMissionRewardType::Gem) {
    ui->AddGem(mission->RewardQuantity, WorldXY(gameObject()), true);
    trc()->LogEarnGem("daily_mission", mission->RewardQuantity);
  } else {
    const Vector2 at = WorldXY(gameObject());
    // Pays the figure from SetupData, the one the row displays, even if the shop's price has
    // changed since.
    ui->AddGold(reward, {at.x, at.y, 0}, true, false, {});
  }
  dm()->CheckAndIncreaseAchieCompleteDailyMission();
  UpdateProcess();
  if (MissionPanel* panel = ui->MissionPanel) {
    panel->CheckAllQuestFinished();
    panel->CheckNotiTab();
  }
}

void DailyMissionItem::OnAction() {
  const DailyMissionData* mission = Mission();
  MissionPanel* panel = uic()->MissionPanel;
  if (!panel || !mission) return;
  // Closing comes before the event, and for requests without a case below it is all that happens.
  panel->OnClose();
  switch (mission->Request) {
    case DailyMissionRequest::GetFreeGem:
      panel->OnGoFreeGem.Invoke();
      break;
    case DailyMissionRequest::UseAngryBoost:
      panel->OnGoAngry.Invoke();
      break;
    case DailyMissionRequest::UseFastGenBoost:
      panel->OnGoFastGen.Invoke();
      break;
    case DailyMissionRequest::UseDoubleRichBoost:
      panel->OnGoDoubleRich.Invoke();
      break;
    case DailyMissionRequest::UseAutoMergeBoost:
      panel->OnGoAutoMerge.Invoke();
      break;
    default:
      break;  // the rest are played on the battlefield
  }
}
