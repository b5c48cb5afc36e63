// Reached-tier pop-ups: shown over a paused game, one at a time, never over another open panel.
#include "ui/achievement_unlock_panel.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/language.h"
#include "ui/ui_controller.h"

void AchievementUnlockPanel::SetupData(AchievementRequest request, std::string name, int level) {
  queue_.push_back({request, std::move(name), level});
  if (!CWait.IsRunning()) {
    // The wait runs on the main screen: this panel's object is hidden until it opens.
    UIController* ui = uic();
    CWait = ui->StartCoroutine(IWait(), "AchievementUnlockPanel.IWait");
  }
}

bool AchievementUnlockPanel::Blocked() const {
  // Any panel on show, not only the one opened first: opening over a panel on top would close that one
  // for good (the hand-back returns only to the first), and one still closing may be handing back.
  return IsOpen || uic()->PopUpsShown();
}

Routine AchievementUnlockPanel::IWait() {
  while (!queue_.empty()) {
    while (Blocked()) co_await NextFrame();
    ShowNext();
    co_await NextFrame();
  }
}

void AchievementUnlockPanel::ShowNext() {
  PopUp next = std::move(queue_.front());
  queue_.pop_front();
  Show(next);
}

void AchievementUnlockPanel::Show(const PopUp& popUp) {
  PanelUIController::OnOpen();
  if (SkeFrame) {
    SkeFrame->Rebind();
    SkeFrame->Play("start");
  }
  const std::string title =
      Language::GetKey("TXT_ACHIE_TITLE_" + std::to_string(static_cast<int>(popUp.request)));
  if (TxtAchieTitle) TxtAchieTitle->text = Language::Format(title, {std::to_string(popUp.level + 1)});
  if (TxtAchieDes) TxtAchieDes->text = popUp.name;
  const size_t icon = static_cast<size_t>(popUp.request);
  if (ImgIcon && icon < SprIcon.size()) ImgIcon->sprite = SprIcon[icon];
}

void AchievementUnlockPanel::OnClose() {
  // The framework resumes the game when the last panel is hidden, not while another one is up.
  PanelUIController::OnClose();
}
