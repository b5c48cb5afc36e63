// The initial arrays that a document missing a key leaves in place.
#include "tables/balance_records.h"

#include <algorithm>
#include <initializer_list>

namespace {

// `head`, then `fill` up to `count` entries.
template <class T>
std::vector<T> Filled(std::initializer_list<T> head, T fill, size_t count) {
  std::vector<T> out(head);
  // Taking the larger size keeps a head longer than `count` whole; a plain resize to `count` would
  // cut it.
  out.resize(std::max(count, out.size()), fill);
  return out;
}

}  // namespace

PlantDatabase::PlantDatabase() {
  // The 23 values listed cover levels 0 to 22, and the resize gives levels 23 to 59 the same 0.51.
  Firerates = {1.0f,  0.96f, 0.92f, 0.88f, 0.84f, 0.81f, 0.78f, 0.75f, 0.72f, 0.69f, 0.67f, 0.65f,
               0.63f, 0.61f, 0.6f,  0.59f, 0.58f, 0.57f, 0.56f, 0.55f, 0.54f, 0.53f, 0.52f};
  Firerates.resize(60, 0.51f);
  // Multiplied out by BuildPlantDatas: level 0 hits for 10, level 1 for 10 * 1.6 = 16, level 2 for
  // 16 * 1.6 = 25.6.
  Damages = Filled<float>({10, 1.6f, 1.6f, 1.7f, 1.5f, 1.5f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2}, 2.1f, 60);
  CostBase = Filled<float>({100, 15.5f, 4.5f, 2.64f}, 3, 60);
  CostNext = Filled<float>({1.07f}, 1.17f, 60);
  CostGem = Filled<int>(
      {0, 0, 0, 0, 0, 0, 0, 3, 4, 5, 6, 8, 10, 13, 17, 22, 30, 40, 50, 60, 80, 100, 130, 160, 200, 250}, 0,
      26);
  // Carries on from the 26 entries above: level 26 costs 300, level 27 costs 350, level 59 costs
  // 1950.
  for (int e = 26; e < 60; ++e) CostGem.push_back(300 + 50 * (e - 26));
  // Zeros first, so levels not named below pay no gems.
  RewardGem.assign(60, 0);
  for (int e : {2, 4, 7, 10}) RewardGem[e] = 3;
  for (int e : {13, 16, 18, 20, 22, 24, 26, 28}) RewardGem[e] = 5;
  for (int e : {30, 32, 34, 36, 38}) RewardGem[e] = 8;
  for (int e = 40; e < 60; e += 2) RewardGem[e] = 10;
  // These are steps: 4, 1, 1 sums to thresholds 4, 5, 6 for levels 1, 2, 3.
  ShopLevelUnlock = Filled<int>({4}, 1, 59);
  QuickBuyLevelUnlock = {5, 7, 9, 11, 13};
  // Continues the list without a gap: entry 5 is 14, right after 13.
  for (int e = 5; e < 52; ++e) QuickBuyLevelUnlock.push_back(e + 9);
  VideoLevelUnlock = {0, 0, 0, 7, 8, 9};
  // The offset grows at 16 and 28, so the threshold skips a value there: entry 15 is 22, entry 16
  // is 24.
  for (int e = 6; e < 52; ++e) VideoLevelUnlock.push_back(e + (e < 16 ? 7 : e < 28 ? 8 : 9));
  AutoLevelUnlock = Filled<int>({5, 3, 2, 3, 2, 2}, 1, 49);
  DroneLevelUnlock = Filled<int>({0, 5, 3, 2, 3, 2, 2}, 1, 50);
  UnlockRewardPlantLevel = {0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  for (int e = 14; e < 60; ++e) UnlockRewardPlantLevel.push_back(e - 7);
}

LevelRewardDatabase::LevelRewardDatabase() {
  // The explicit <double> is needed, as the int head and double fill would deduce different types.
  WinReward = Filled<double>({1500}, 1.7, 60);
  LoseReward = Filled<double>({1000}, 1.2, 60);
}
