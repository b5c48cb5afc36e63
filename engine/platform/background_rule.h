// When a desktop window counts as gone to the background: minimised or unfocused for over a second.
#pragma once

enum class BackgroundChange { None, Pause, Resume };

// Fed the window's focus changes and polled each frame with a steady clock's seconds. A glance at another
// window (an alt-tab and back) pauses nothing; a resume follows only a pause that was reported.
class BackgroundRule {
 public:
  static constexpr double kGraceSeconds = 1;

  // Focus lost or minimised at `now`; a second call while away keeps the first time.
  void Left(double now);
  // Focus or window back: Resume when the pause had been reported, else None.
  BackgroundChange Returned();
  // Pause once the window has been away for longer than the grace.
  BackgroundChange Poll(double now);
  bool Away() const { return away_; }

 private:
  bool away_ = false;
  bool paused_ = false;
  double since_ = 0;
};
