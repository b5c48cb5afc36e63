// The login calendar's reward table, and the reward entry it shares with the chapter key rewards.
#pragma once

#include <vector>

enum class DailyLoginRewardType {
  Gem = 0,
  AngryBoost = 1,
  FastGenBoost = 2,
  X2Boost = 3,  // the double-gold booster
  AutoMergeBoost = 4,
};

struct DailyLoginReward {
  DailyLoginRewardType RewardType = DailyLoginRewardType::Gem;
  int Qty = 0;

  bool operator==(const DailyLoginReward&) const = default;
};

struct DailyLoginData {
  // Days 1 to 6 of the seven-day track pay one reward each.
  DailyLoginReward Day1;
  DailyLoginReward Day2;
  DailyLoginReward Day3;
  DailyLoginReward Day4;
  DailyLoginReward Day5;
  DailyLoginReward Day6;
  std::vector<DailyLoginReward> Day7;  // paid together; the calendar shows the first four
  // Milestones of the thirty-day track: one entry of the first five is drawn at 8, 15 and 22 days,
  // three distinct entries at 30.
  std::vector<DailyLoginReward> Day8;
  std::vector<DailyLoginReward> Day15;
  std::vector<DailyLoginReward> Day22;
  std::vector<DailyLoginReward> Day30;

  bool operator==(const DailyLoginData&) const = default;
};
