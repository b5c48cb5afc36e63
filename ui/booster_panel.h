// The shared behaviour of the angry, double-gold, auto-merge and slow-down panels: a use from stock, a
// video or gems, the time cap, and the timer texts on the panel and the main screen.
#pragma once

#include <string>

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class AdsButtonController;
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;

class BoosterPanel : public PanelUIController {
 public:
  static constexpr float kBarWidth = 690;  // the bar's width at the cap
  static constexpr float kBarHeight = 52;
  static constexpr int kGemPrice = 3;

  Image* ImgProcess = nullptr;    // seconds left against the cap
  Text* TxtTimeLeft = nullptr;    // seconds left as a clock
  GameObject* Free = nullptr;     // the free use's button group
  GameObject* NotFree = nullptr;  // the video and gem buttons
  GameObject* GOEffectUse = nullptr;
  SkeletonAnimation* SkeAnim = nullptr;  // "on"/"off"; may be absent
  Text* TxtUnlock = nullptr;             // the stage the panel unlocks at; may be absent
  Text* TxtAddTime = nullptr;
  ::AdsButtonController* AdsButtonController = nullptr;  // found among the children when empty
  Button* BtnWatch = nullptr;
  Button* BtnBuy = nullptr;
  Button* BtnClose = nullptr;

  void Awake() override;
  // The main-screen button: a held booster that fits under the cap is used at once, else the paid panel.
  void OnOpenNormal();
  // Opens the panel; `free` offers one use for nothing (the tutorials).
  void OnOpen(bool free);
  void OnWatch();
  void OnBuy();
  void OnBuyFree();
  void OnBuyVideoDone();
  // Applies one use; closes the panel first when asked.
  virtual void OnBuyDone(bool close) = 0;
  // Refreshes the panel's and the main screen's timer from the seconds left.
  void OnTextChange();
  // How a panel writes its seconds left, two digits at least per field.
  enum class Clock {
    TotalMinutes,   // "mm:ss", the minutes may pass 59
    Hours,          // "hh:mm:ss"
    MinutesOfHour,  // "mm:ss" of the hour, whole hours not shown
  };
  static std::string ClockText(int seconds, Clock clock);
  int Sec() const { return sec; }
  int TotalSec() const { return totalsec; }
  // "ADD_10_MINUTES" with `seconds` / 60 as a real number, and "FAST_GIFT_DES_2" with the seconds.
  static std::string AddMinutesText(int seconds);
  static std::string FastGiftText(int seconds);
  // Shared with the fast-generation panel: the use effect shown for a second, bound to `owner`; and the
  // watch button's cap checked (found among the panel's children when empty), with "ads_show" reported
  // for `source` when it is offered.
  static void FlashUseEffect(GameObject* effect, TweenHandle& handle, GameObject& owner);
  static void CheckAdsButton(::AdsButtonController*& ads, GameObject& panel, const char* source);

 protected:
  struct Kind {
    const char* Event;        // the analytics event of this panel's uses
    const char* SpendReason;  // the gem spend's reason; null: not reported
    bool AdsButton;           // a watch button with its cap and the "ads_show"/"ads_viewed" reports
    bool NumberedReports;     // "3"/"1"/"2" in place of "useNow"/"watchVideo"/"useGem"
    bool StageLock;           // paid mode locked below the fast-gift stage until its tutorial
    Clock Timer;
  };
  explicit BoosterPanel(Kind kind) : kind_(kind) {}

  virtual int TimeLeft() const = 0;
  virtual int Stock() const = 0;
  virtual void UseStock() = 0;  // one fewer held, badge refreshed
  virtual void LoadSec() = 0;   // sec and totalsec
  virtual std::string AddTimeText() const = 0;
  virtual GameObject* NotRunningLabel() const = 0;
  // The main screen's timer for t seconds left.
  virtual void ShowMainTimer(int t, const std::string& text) = 0;
  // Shows or hides the holder of a main-screen timer, playing "on"/"off" when it changes.
  void SwitchMainTimer(Text* label, bool running, bool resetPose);
  // The fast-gift lock: below its stage and before its tutorial.
  bool StageLocked() const;
  // The stopping of the booster-button breathing, common to every use.
  void StopBreathing();

  int sec = 0;
  int totalsec = 0;

 private:
  bool OverCap() const;
  void Report(const char* type, const char* numbered);
  Kind kind_;
  TweenHandle TEffectUse;
};
