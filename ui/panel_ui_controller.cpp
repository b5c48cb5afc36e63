// Panel opening, closing and hand-back; the game stays paused while any panel is open.
#include "ui/panel_ui_controller.h"

#include <algorithm>

#include "engine/animation/skeleton_animation.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "player/format_constants.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/claim_win_panel.h"
#include "ui/mission_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"

// Runs a pop-up through opening, a delayed hide and the return to the panel beneath it, using the
// Panels list and LastPanelOpen that all panels share through the UI controller. OnOpen registers
// the panel, stops game time and closes the others; OnClose marks it closed and plays the ending,
// and Close later hides it. LastPanelOpen changes only when a panel opens with no other open, so
// it names the one to bring back. Delays and the countdown use real time, because game time stands
// still meanwhile.
void PanelUIController::Awake() {
  Anim = GetComponent<Animator>();
}

void PanelUIController::OnOpen() {
  UIController* ui = uic();
  std::vector<PanelUIController*>& panels = ui->Panels;
  if (std::find(panels.begin(), panels.end(), this) == panels.end()) panels.push_back(this);
  // A close still pending from before would hide the panel we are showing now.
  TClose.Kill();
  Time::SetTimeScale(0);

  // The open panels are gathered before any is closed, since OnClose clears IsOpen and may run
  // Close and its callback at once; the shared list is not walked during that.
  std::vector<PanelUIController*> others;
  for (PanelUIController* p : panels)
    if (p->IsOpen && p != this) others.push_back(p);
  if (others.empty())
    ui->LastPanelOpen = this;
  else
    for (PanelUIController* p : others) p->OnClose(false);

  IsOpen = true;
  Trace::Event("panel_open " + gameObject().name());
  if (GameObject* layer = gameObject().parent()) layer->SetActive(true);
  gameObject().SetActive(true);

  GameData& gd = dm()->GD;
  // An opening with the count exactly at the limit pushes it one past, so the next opening no
  // longer matches. With a limit of 5, a count of 5 becomes 6 and then stays there as far as this
  // test goes.
  if (IsVideoContainPanel && gd.AdsShowCount == gpr()->AdsConfig.MaxAdsShow)
    gd.AdsShowCount = SaturatingAdd(gd.AdsShowCount, 1);
  if (StartCloseFromStart) AutoClose();
}

float PanelUIController::OnClose(bool /*flag*/) {
  // Cleared before the animation ends, so another panel's Close already treats this one as closed.
  IsOpen = false;
  if (!Anim) Anim = GetComponent<Animator>();
  float delay;
  if (Ske && SkeShowEnd) {
    Ske->SetAnimation(0, "end", false);
    delay = 0.2f;
  } else if (Anim) {
    Anim->Play("Panel Popdown");
    delay = 0.3f;
  } else {
    Close();
    return 0;
  }
  // A second close request replaces the pending hide, so Close and its callback run once, timed
  // from the latest request.
  TClose.Kill();
  TClose = Tween::DelayedCall(
      delay, [this] { Close(); }, /*realTime=*/true);
  TClose.SetTarget(&gameObject());
  return delay;
}

void PanelUIController::Close() {
  if (CloseCallback) CloseCallback();
  gameObject().SetActive(false);
  Trace::Event("panel_close " + gameObject().name());

  UIController* ui = uic();
  bool otherOpen = std::any_of(ui->Panels.begin(), ui->Panels.end(),
                               [this](PanelUIController* p) { return p != this && p->IsOpen; });
  if (!otherOpen) {
    if (GameObject* layer = gameObject().parent()) layer->SetActive(false);
    Time::SetTimeScale(1);
  }

  PanelUIController* last = ui->LastPanelOpen;
  if (last && last != this && last->gameObject().name() != "Rating") {
    // OnOpen is not virtual, so a call through the base pointer runs only the base opening. Panels
    // that need their own steps on return must be picked out by type here, before the general
    // case.
    if (auto* win = dynamic_cast<ClaimWinPanel*>(last))
      win->OnReOpen();
    else if (auto* missions = dynamic_cast<MissionPanel*>(last))
      missions->OnOpen();
    else
      last->OnOpen();
  } else if (last == this) {
    // The panel opened alone has closed: the moment for the automatic lab's tutorial.
    if (TutorialController* tut = TutorialController::Find()) tut->CheckShowLabAutotut();
  }
}

void PanelUIController::AutoClose() {
  if (!AutoCloseBase) return;
  StopAutoClose();
  CAutoClose = StartCoroutine(IAutoClose(), "IAutoClose");
}

void PanelUIController::StopAutoClose() {
  CAutoClose.Stop();
}

// Shows the seconds left, then closes: with TimeClose at 3 it shows 3, 2, 1 and closes after three
// real seconds, while 0 or less closes at once. It calls the bool overload, so what a derived
// panel adds to OnClose() does not run.
Routine PanelUIController::IAutoClose() {
  for (int n = TimeClose;; --n) {
    if (n <= 0) {
      OnClose(false);
      co_return;
    }
    if (TxtTimeLeftClose) TxtTimeLeftClose->text = Constants::FormatNum(n);
    co_await RealSeconds(1);
  }
}
