// The login calendar: a seven-day track of daily gifts and a thirty-day track with milestone draws.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "tables/daily_login_data.h"
#include "ui/panel_ui_controller.h"

class Animator;
class Button;
class GameObject;
class Image;
class Text;

class LoginRewardPanel : public PanelUIController {
 public:
  static constexpr int kWeek = 7;
  static constexpr int kMonth = 30;
  static constexpr std::array<int, 4> kMilestones{8, 15, 22, 30};

  std::array<Text*, 6> TxtDay16Qty{};
  std::array<Text*, 4> TxtDay7Qty{};
  std::array<Image*, 6> ImgDay16{};
  std::array<Image*, 4> ImgDay7{};
  std::array<Image*, 6> ImgBGDay16{};
  Image* ImgBGDay7 = nullptr;
  std::array<GameObject*, kWeek> GOTick7Days{};
  std::array<Button*, kWeek> Btn7Days{};
  std::array<Animator*, kWeek> Anim7Days{};  // "Breath", "Breath None"
  std::array<GameObject*, 4> GOTick30Days{};
  std::array<Animator*, 4> Ske30Days{};  // "off", "on"
  std::array<Button*, 4> Btn30Days{};
  Text* Txt30Days = nullptr;
  Image* Prg30Days = nullptr;
  GameObject* GORewardPanel = nullptr;  // the overlay with the pending rewards
  GameObject *GORwAngry = nullptr, *GORwFastGen = nullptr, *GORwX2 = nullptr, *GORwAutoMerge = nullptr,
             *GORwGem = nullptr;
  Text *TxtRwAngry = nullptr, *TxtRwFastGen = nullptr, *TxtRwX2 = nullptr, *TxtRwAutoMerge = nullptr,
       *TxtRwGem = nullptr;
  Button* BtnClaim = nullptr;
  Button* BtnClaimX2 = nullptr;
  std::array<std::string, 3> SrGem{"icon_gem", "icon_gem", "icon_gem"};  // small, medium, large
  std::string SrFastGift = "icon_fast_gen", SrAngry = "icon_angry", SrX2 = "icon_double_rich",
              SrAuto = "icon_auto_merge";
  std::string SrCurrentSprite = "calendar_current", SrCurrentSpriteDay7 = "calendar_current_day7",
              SrNormalSprite = "calendar_normal", SrNormalSpriteDay7 = "calendar_normal_day7";
  int gemqty = 0, angryqty = 0, fastgenqty = 0, x2qty = 0, automergeqty = 0;
  bool isClaimDay7 = true;  // the pending claim belongs to the seven-day track

  void Start() override;
  void OnOpen();
  void OnClickDay7Claim();
  void OnClickDay30Claim();
  void OnClaimReward(bool x2);
  void OnWatch();
  void OnClaimX2() { OnClaimReward(true); }
  void OnClose() override;
  Event<> OnClosed;  // after every close: a push gift waiting behind the calendar shows then
  // The milestone on offer (8, 15, 22 or 30 days), or 0 when none waits for the player.
  int OfferedMilestone() const { return offered_; }
  // No day of the week was claimed yet on today's calendar date.
  bool GiftWaitsToday() const;

 private:
  void LoadReward(const std::vector<DailyLoginReward>& rewards);
  std::string RewardSprite(const DailyLoginReward& reward, int gemSize) const;
  Routine IThirtyDays();
  int offered_ = 0;
  TweenHandle TFly, TRefresh, TClose;
};
