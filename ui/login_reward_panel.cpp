// Login calendar: the day's gift, doubled by a video, then one more day on the thirty-day track.
#include "ui/login_reward_panel.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "engine/animator.h"
#include "engine/date_time.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/ox_maths.h"
#include "shell/saturating.h"
#include "tables/game_play_resource.h"
#include "ui/reward_panel.h"
#include "ui/shop_ui_controller.h"
#include "ui/ui_controller.h"

namespace {
// Pays out a login calendar with two tracks: a week of daily gifts and a thirty-day count with
// milestone gifts. OnOpen repairs the stored days and redraws both tracks. A claim goes through
// LoadReward, which fills the reward popup, and then OnClaimReward, which pays it. After a daily
// gift, IThirtyDays advances the count and either offers a milestone, which takes the same route,
// or closes the panel. isClaimDay7 tells OnClaimReward which track it is paying; offered_ holds
// the count of the milestone on offer, 0 for none.
constexpr Color kPassed{0.5f, 0.5f, 0.5f, 1};
constexpr float kFlySpeed = 1.5f;

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetInteractable(Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}
void Play(Animator* anim, const char* state) {
  if (anim) anim->Play(state);
}
Vector2 WorldXY(const GameObject* object) {
  if (!object) return {};
  const Vector3 p = object->transform().position();
  return {p.x, p.y};
}
std::string Times(int qty) {
  return "x" + std::to_string(qty);
}
}  // namespace

// gemSize matters only for rewards that are not one of the four boosts; it picks one of three gem
// pictures and is clamped to them.
std::string LoginRewardPanel::RewardSprite(const DailyLoginReward& reward, int gemSize) const {
  switch (reward.RewardType) {
    case DailyLoginRewardType::AngryBoost:
      return SrAngry;
    case DailyLoginRewardType::FastGenBoost:
      return SrFastGift;
    case DailyLoginRewardType::X2Boost:
      return SrX2;
    case DailyLoginRewardType::AutoMergeBoost:
      return SrAuto;
    default:
      return SrGem[static_cast<size_t>(std::clamp(gemSize, 0, 2))];
  }
}

void LoginRewardPanel::Start() {
  const DailyLoginData& table = gpr()->DailyLoginData;
  const DailyLoginReward* days[] = {&table.Day1, &table.Day2, &table.Day3,
                                    &table.Day4, &table.Day5, &table.Day6};
  for (size_t i = 0; i < 6; ++i) {
    if (TxtDay16Qty[i]) TxtDay16Qty[i]->text = Times(days[i]->Qty);
    // The first five days use the smallest gem picture, the sixth the middle one, and the seventh
    // day's entries below the largest.
    if (ImgDay16[i]) ImgDay16[i]->sprite = RewardSprite(*days[i], i < 5 ? 0 : 1);
  }
  for (size_t i = 0; i < 4; ++i) {
    // The seventh day may hold fewer than four rewards; a spare place gets an empty quantity and
    // keeps its picture.
    const bool has = i < table.Day7.size();
    if (TxtDay7Qty[i]) TxtDay7Qty[i]->text = has ? Times(table.Day7[i].Qty) : "";
    if (ImgDay7[i] && has) ImgDay7[i]->sprite = RewardSprite(table.Day7[i], 2);
  }
}

bool LoginRewardPanel::GiftWaitsToday() const {
  // Compares calendar dates, not hours passed: after a claim at 23:50 the next gift waits at
  // 00:10.
  return dm()->GD.TimeClaimLoginReward.Date() != DateTime::Now().Date();
}

void LoginRewardPanel::OnOpen() {
  PanelUIController::OnOpen();
  GameData& gd = dm()->GD;
  // A stored day outside the calendar opens as its start, so the panel always has a day to claim.
  if (gd.LoginRewardDay7 < 0 || gd.LoginRewardDay7 >= kWeek) gd.LoginRewardDay7 = 0;
  // A count of exactly kMonth is let through here, unlike a full week, and shows as a full bar;
  // IThirtyDays starts the new month at the next daily claim.
  if (gd.LoginRewardDay30 < 0 || gd.LoginRewardDay30 > kMonth) gd.LoginRewardDay30 = 0;
  // A gap of more than one day since the last claim sends the week back to its first gift. The
  // thirty-day count is kept.
  if ((DateTime::Now() - gd.TimeClaimLoginReward).Days() > 1) gd.LoginRewardDay7 = 0;

  for (size_t i = 0; i < ImgBGDay16.size(); ++i)
    if (Image* bg = ImgBGDay16[i]) {
      bg->sprite = SrNormalSprite;
      bg->color = Color::white();
    }
  if (ImgBGDay7) {
    ImgBGDay7->sprite = SrNormalSpriteDay7;
    ImgBGDay7->color = Color::white();
  }
  // The same panel is opened again and again, so ticks, buttons and animations left by an earlier
  // opening are cleared before the current state is drawn.
  for (size_t i = 0; i < kWeek; ++i) {
    SetActive(GOTick7Days[i], false);
    SetInteractable(Btn7Days[i], false);
    Play(Anim7Days[i], "Breath None");
  }
  for (size_t i = 0; i < 4; ++i) {
    SetActive(GOTick30Days[i], false);
    SetInteractable(Btn30Days[i], false);
    Play(Ske30Days[i], "off");
    if (Btn30Days[i])
      if (Image* look = Btn30Days[i]->gameObject().GetComponent<Image>()) look->color = Color::white();
  }

  // Counts the gifts already claimed this week, which makes it the index of the next one: 3 ticks
  // the first three days and offers the fourth.
  const int d = gd.LoginRewardDay7;
  auto background = [this](int day) { return day < 6 ? ImgBGDay16[static_cast<size_t>(day)] : ImgBGDay7; };
  Play(Anim7Days[static_cast<size_t>(d)], "Breath");
  if (Image* bg = background(d)) bg->sprite = d == 6 ? SrCurrentSpriteDay7 : SrCurrentSprite;
  // Whoever opens the calendar, a day's gift is paid once per calendar day.
  SetInteractable(Btn7Days[static_cast<size_t>(d)], GiftWaitsToday());
  for (int day = 0; day < d; ++day) {
    if (Image* bg = background(day)) bg->color = kPassed;
    SetActive(GOTick7Days[static_cast<size_t>(day)], true);
  }
  // A milestone is marked as passed as soon as the stored count has reached it; whether its gift
  // was claimed is not recorded.
  for (size_t i = 0; i < 3; ++i)
    if (gd.LoginRewardDay30 > kMilestones[i] - 1) {
      if (Btn30Days[i])
        if (Image* look = Btn30Days[i]->gameObject().GetComponent<Image>()) look->color = kPassed;
      SetActive(GOTick30Days[i], true);
    }
  if (Prg30Days) Prg30Days->SetFillAmount(static_cast<float>(gd.LoginRewardDay30) / kMonth);
  if (Txt30Days) Txt30Days->text = std::to_string(gd.LoginRewardDay30) + "/30";
  isClaimDay7 = true;
  // The offer is not saved, so a milestone gift can be claimed only during the opening that
  // reached it.
  offered_ = 0;
  SetActive(GORewardPanel, false);
}

void LoginRewardPanel::OnClickDay7Claim() {
  // An open reward popup blocks a second claim, which would replace the quantities still waiting
  // to be paid.
  if (!IsOpen || !isClaimDay7 || (GORewardPanel && GORewardPanel->activeSelf())) return;
  if (!GiftWaitsToday()) return;
  GameData& gd = dm()->GD;
  const int d = std::clamp(gd.LoginRewardDay7, 0, kWeek - 1);
  // The day is used up at this press, before the popup pays. LoginRewardDay7 moves on later, in
  // OnClaimReward.
  gd.TimeClaimLoginReward = DateTime::Now();
  SetInteractable(Btn7Days[static_cast<size_t>(d)], false);
  Play(Anim7Days[static_cast<size_t>(d)], "Breath None");
  const DailyLoginData& table = gpr()->DailyLoginData;
  const DailyLoginReward* days[] = {&table.Day1, &table.Day2, &table.Day3,
                                    &table.Day4, &table.Day5, &table.Day6};
  // Index 0 to 5 gives one reward; index 6 gives the seventh day's whole list.
  LoadReward(d < 6 ? std::vector<DailyLoginReward>{*days[d]} : table.Day7);
}

void LoginRewardPanel::OnClickDay30Claim() {
  if (!IsOpen || offered_ == 0 || (GORewardPanel && GORewardPanel->activeSelf())) return;
  const DailyLoginData& table = gpr()->DailyLoginData;
  const std::vector<DailyLoginReward>* draws[] = {&table.Day8, &table.Day15, &table.Day22};
  // The month's end asks for three entries of Day30, drawn by index and then looked up, whereas
  // the earlier milestones give a single reward.
  if (offered_ == kMonth) {
    std::vector<int> entries(table.Day30.size());
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<int>(i);
    std::vector<DailyLoginReward> rewards;
    for (int i : Quorvane::Tools::OxMaths::GetRandomNoDuplicate(entries, 3))
      rewards.push_back(table.Day30[static_cast<size_t>(i)]);
    LoadReward(rewards);
    return;
  }
  for (size_t m = 0; m < 3; ++m) {
    if (offered_ != kMilestones[m] || draws[m]->empty()) continue;
    // Draws from the first five entries at most; a list of 3 asks for Range(0, 3).
    const int r = Random::Range(0, std::min<int>(5, static_cast<int>(draws[m]->size())));
    LoadReward({(*draws[m])[static_cast<size_t>(r)]});
  }
}

void LoginRewardPanel::LoadReward(const std::vector<DailyLoginReward>& rewards) {
  // The quantities are members that OnClaimReward reads later, so leftovers from an earlier gift
  // must be zeroed or they would be paid again.
  gemqty = angryqty = fastgenqty = x2qty = automergeqty = 0;
  SetActive(GORewardPanel, true);
  for (GameObject* row : {GORwAngry, GORwFastGen, GORwX2, GORwAutoMerge, GORwGem}) SetActive(row, false);
  // Each reward type has its own quantity and row. A type the switch does not name counts as gems,
  // and a negative quantity becomes 0.
  for (const DailyLoginReward& reward : rewards) {
    struct Slot {
      int* qty;
      GameObject* row;
      Text* text;
    } slot{};
    switch (reward.RewardType) {
      case DailyLoginRewardType::AngryBoost:
        slot = {&angryqty, GORwAngry, TxtRwAngry};
        break;
      case DailyLoginRewardType::FastGenBoost:
        slot = {&fastgenqty, GORwFastGen, TxtRwFastGen};
        break;
      case DailyLoginRewardType::X2Boost:
        slot = {&x2qty, GORwX2, TxtRwX2};
        break;
      case DailyLoginRewardType::AutoMergeBoost:
        slot = {&automergeqty, GORwAutoMerge, TxtRwAutoMerge};
        break;
      default:
        slot = {&gemqty, GORwGem, TxtRwGem};
        break;
    }
    *slot.qty = std::max(0, reward.Qty);
    if (slot.text) slot.text->text = Times(*slot.qty);
    SetActive(slot.row, true);
  }
}

void LoginRewardPanel::OnClaimReward(bool x2) {
  if (!GORewardPanel || !GORewardPanel->activeSelf()) return;  // one payment per loaded reward
  // Hidden before anything is paid, so a second press or a late video callback fails the check
  // above and pays nothing.
  SetActive(GORewardPanel, false);
  const int m = x2 ? 2 : 1;
  DataManager* store = dm();
  UIController* ui = uic();
  // Stops at the largest int instead of overflowing: doubled, anything above 1,073,741,823 gives
  // INT32_MAX.
  auto times = [m](int qty) { return qty > INT32_MAX / m ? INT32_MAX : qty * m; };
  store->SetBoostAngry(SaturatingAdd(store->BoostAngry(), times(angryqty)));
  store->SetBoostFastGen(SaturatingAdd(store->BoostFastGen(), times(fastgenqty)));
  if (gemqty > 0) {
    ui->AddGem(times(gemqty), WorldXY(GORwGem), true);
    trc()->LogEarnGem("daily_reward", gemqty);
  }
  store->SetBoostDoubleRich(SaturatingAdd(store->BoostDoubleRich(), times(x2qty)));
  store->SetBoostAutoMerge(SaturatingAdd(store->BoostAutoMerge(), times(automergeqty)));

  struct Flight {
    int qty;
    GameObject* row;
    Button* to;
    std::string sprite;
    void (UIController::*badge)();
  };
  // The delayed call below takes this list by copy, so its quantities stay those of this payment
  // even if LoadReward resets the members in the meantime.
  std::vector<Flight> flights{
      {angryqty, GORwAngry, ui->BtnAngry, ui->SrIconAngry, &UIController::UpdateAngryBtn},
      {fastgenqty, GORwFastGen, ui->BtnFastGen, ui->SrIconFastGen, &UIController::UpdateFastGenBtn},
      {x2qty, GORwX2, ui->BtnDoubleRich, ui->SrIconFastGen, &UIController::UpdateDoubleRichBtn},
      {automergeqty, GORwAutoMerge, ui->BtnAutoMerge, ui->SrIconFastGen, &UIController::UpdateAutoMergeBtn},
  };
  TFly.Kill();
  TFly = Tween::DelayedCall(
      0.1f,
      [ui, flights] {
        for (const Flight& f : flights) {
          if (f.qty <= 0 || !f.to) continue;
          auto badge = f.badge;
          ui->SpawnSomething(
              f.sprite, 1, kFlySpeed, WorldXY(f.row), WorldXY(&f.to->gameObject()), nullptr,
              [ui, badge] { (ui->*badge)(); }, true, false);
        }
        if (ui->ShopUIController && ui->ShopUIController->IsOpen) ui->ShopUIController->OnClose();
      },
      /*realTime=*/true);
  TFly.SetTarget(&gameObject());
  RewardPanel::RefreshButtonsLater(TRefresh, ui);

  GameData& gd = store->GD;
  if (isClaimDay7) {
    const size_t d = static_cast<size_t>(std::clamp(gd.LoginRewardDay7, 0, kWeek - 1));
    SetActive(GOTick7Days[d], true);
    SetInteractable(Btn7Days[d], false);
    // After the seventh gift this holds kWeek, one past the last index, until IThirtyDays or the
    // next OnOpen sets it back to 0; code that indexes by it in between has to clamp.
    gd.LoginRewardDay7 = static_cast<int>(d) + 1;
    StartCoroutine(IThirtyDays(), "LoginRewardPanel.IThirtyDays");
  } else {
    for (Button* button : Btn30Days) SetInteractable(button, false);
    offered_ = 0;
    if (gd.LoginRewardDay30 >= kMonth) gd.LoginRewardDay30 = 0;
    TClose.Kill();
    TClose = Tween::DelayedCall(
        1, [this] { OnClose(); }, /*realTime=*/true);
    TClose.SetTarget(&gameObject());
  }
}

// Real time: the game stays paused behind the calendar.
Routine LoginRewardPanel::IThirtyDays() {
  GameData& gd = dm()->GD;
  // A finished month left stored (the game stopped before it was reset) starts the next one.
  if (gd.LoginRewardDay30 < 0 || gd.LoginRewardDay30 >= kMonth) gd.LoginRewardDay30 = 0;
  // Stored before the bar starts to move, so the day counts even if the animation is cut short.
  gd.LoginRewardDay30 += 1;
  const int count = gd.LoginRewardDay30;
  // The bar cannot fill past its end, so the target never asks for more than a full bar.
  const float target = std::min(1.f, static_cast<float>(count) / kMonth);
  // A bar still full from the last month is emptied first; otherwise the loop below would have
  // nothing to fill and the bar would stay full on day 1.
  if (Prg30Days && Prg30Days->fillAmount() > target) Prg30Days->SetFillAmount(0);
  while (Prg30Days && Prg30Days->fillAmount() < target) {
    // The min makes the last step land exactly on the target, which ends the loop. With a fixed
    // step of 0.02 s each pass adds 0.002, so one day's 1/30 takes 17 passes.
    Prg30Days->SetFillAmount(std::min(target, Prg30Days->fillAmount() + Time::fixedDeltaTime() / 10));
    co_await RealSeconds(0.02);
  }
  if (gd.LoginRewardDay7 >= kWeek) gd.LoginRewardDay7 = 0;  // the week is complete
  if (Txt30Days) Txt30Days->text = std::to_string(count) + "/30";
  const auto milestone = std::find(kMilestones.begin(), kMilestones.end(), count);
  if (milestone != kMilestones.end()) {
    const size_t i = static_cast<size_t>(milestone - kMilestones.begin());
    // From here the popup pays the milestone instead of a daily gift. The routine ends with the
    // panel left open for that claim; on an ordinary day it closes after a second.
    isClaimDay7 = false;
    offered_ = count;
    // The month is over whether or not its milestone gets claimed.
    if (count >= kMonth) gd.LoginRewardDay30 = 0;
    SetInteractable(Btn30Days[i], true);
    Play(Ske30Days[i], "on");
    co_return;
  }
  co_await RealSeconds(1);
  OnClose();
}

void LoginRewardPanel::OnWatch() {
  AdsManager::Instance()->ShowRewardVideo([this] { OnClaimX2(); });
}

void LoginRewardPanel::OnClose() {
  // A delayed close can arrive after the player has already closed the panel; this keeps OnClosed
  // from being raised a second time.
  if (!IsOpen) return;
  PanelUIController::OnClose();
  dm()->GD.CanShowLoginReward = false;
  OnClosed.Invoke();
}
