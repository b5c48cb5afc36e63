// The count-down's steps on real time, and its resumption after being hidden.
#include "shell/clock_process.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void ClockProcess::SetupData(int seconds, std::function<void()> callback) {
  Time = TimeStart = std::max(0, seconds);
  Callback = std::move(callback);
  end_ = ::Time::unscaledTime() + Time;
  routine_.Stop();
  if (Time == 0) {
    // Nothing to count: done at once, shown or hidden.
    running_ = false;
    Show();
    std::function<void()> done = std::move(Callback);
    Callback = nullptr;
    if (done) done();
    return;
  }
  running_ = true;
  if (gameObject().activeInHierarchy()) routine_ = StartCoroutine(IProcess(), "ClockProcess.IProcess");
}

void ClockProcess::OnEnable() {
  // Hiding the object stopped the routine; the time went on.
  if (!running_) return;
  const double left = end_ - ::Time::unscaledTime();
  Time = std::clamp(static_cast<int>(std::ceil(left - ::Time::kEpsilon)), 0, TimeStart);
  routine_.Stop();
  routine_ = StartCoroutine(IProcess(), "ClockProcess.IProcess");
}

void ClockProcess::Show() {
  if (Prg) Prg->SetFillAmount(TimeStart > 0 ? static_cast<float>(Time) / static_cast<float>(TimeStart) : 0);
  if (Txt) Txt->text = std::to_string(Time);
}

Routine ClockProcess::IProcess() {
  bool first = true;
  for (;;) {
    Show();
    if (Time <= 0) {
      running_ = false;
      std::function<void()> callback = std::move(Callback);
      Callback = nullptr;
      if (callback) callback();
      co_return;
    }
    // The first step lands on the next whole second before the end; the rest follow a second apart.
    const double wait = first ? std::max(0.0, end_ - (Time - 1) - ::Time::unscaledTime()) : 1.0;
    first = false;
    co_await RealSeconds(wait);
    --Time;
  }
}
