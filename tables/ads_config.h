// Ad pacing and free-gem settings.
#pragma once

struct AdsConfig {
  int MaxAdsShow = 20;        // rewarded videos per day the booster, drone and offline panels may pay for
  float TimeShowPer = 180;    // seconds of interstitial cooldown
  int MaxFreeGemAds = 3;      // free-gem videos in a row before a cooldown
  int MinNumberBuyPlant = 2;  // gold buys between two interstitial attempts: drawn from Min to Max
  int MaxNumberBuyPlant = 3;
  int StageStartShowFullBuyPlant = 3;  // interstitials only while the current stage is above this minus 2
  int MinAdsGem = 1;                   // gems of one free-gem video: drawn from Min to Max
  int MaxAdsGem = 3;

  bool operator==(const AdsConfig&) const = default;
};
