// Plant and zombie rows derived from the built-in documents, and the stage-entry rule.
#include "tables/derived_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/balance_documents.h"

namespace {

// Builds fresh rows from the built-in documents before each test, so a test can rebuild them
// without affecting another. The tests check rows against literal numbers, which pin the built-in
// values, and against the source arrays, which pin the rule that turns entries into rows.
class DerivedTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    BuildPlantDatas(builtin.PlantDatabase, plants);
    BuildEnemyDatas(builtin.EnemyDatabase, enemies, miniBosses, bosses);
  }

  const BalanceDocuments& builtin = BuiltinBalanceDocuments();
  std::vector<PlantData> plants;
  std::vector<EnemyData> enemies, miniBosses, bosses;
};

TEST_F(DerivedTablesTest, PlantDamageAndPriceChains) {
  ASSERT_EQ(plants.size(), 70u);
  const double damage[] = {5, 10, 15, 22.5, 33.75};
  for (int L = 0; L < 5; ++L) EXPECT_EQ(plants[L].Damage, damage[L]) << L;
  const double cost[] = {100, 1600, 8000, 24000};
  for (int L = 0; L < 4; ++L) EXPECT_EQ(plants[L].CostBase, cost[L]) << L;
  // Dividing by the expected size makes the tolerance relative, 1 percent; an absolute 0.01 would
  // be far below double precision at 1e21.
  EXPECT_NEAR(plants[69].Damage / 6.9e21, 1, 0.01);
  EXPECT_NEAR(plants[69].CostBase / 7.4e35, 1, 0.01);

  // Each factor is widened from single precision and multiplied in double.
  double chain = builtin.PlantDatabase.Damages[0];
  // The comparison below is exact, so the factors must be taken in level order: another order
  // could change the last bits.
  for (int L = 1; L < 70; ++L) chain *= static_cast<double>(builtin.PlantDatabase.Damages[L]);
  EXPECT_EQ(plants[69].Damage, chain);
}

TEST_F(DerivedTablesTest, PlantRowsCopyTheirLevelsEntries) {
  // Level 0 deals 5 every second; level 1 deals 10 every 0.96 s (read in single precision).
  EXPECT_EQ(plants[0].Firerate, 1.0);
  EXPECT_EQ(plants[1].Firerate, static_cast<double>(0.96f));
  EXPECT_EQ(plants[1].Damage, 10);
  for (int L = 0; L < 70; ++L) {
    EXPECT_EQ(plants[L].Level, L);
    EXPECT_EQ(plants[L].Firerate, static_cast<double>(builtin.PlantDatabase.Firerates[L]));
    EXPECT_EQ(plants[L].GemPrice, builtin.PlantDatabase.CostGem[L]);
    EXPECT_EQ(plants[L].GemPrizeUnlock, builtin.PlantDatabase.RewardGem[L]);
  }
  // The loop compares rows with the same documents they were built from, so only literals like
  // these two notice a changed built-in price or prize.
  EXPECT_EQ(plants[7].GemPrice, 3);
  EXPECT_EQ(plants[2].GemPrizeUnlock, 3);
}

TEST_F(DerivedTablesTest, UnlockThresholds) {
  const PlantData& zero = plants[0];
  EXPECT_EQ(zero.ShopLevelUnlock + zero.QuickBuyLevelUnlock + zero.VideoLevelUnlock + zero.AutoLevelUnlock +
                zero.DroneLevelUnlock,
            0);
  const int autoHead[] = {5, 8, 10, 13, 15, 17};
  const int droneHead[] = {0, 5, 8, 10, 13, 15, 17};
  for (int L = 1; L < 70; ++L) {
    EXPECT_EQ(plants[L].ShopLevelUnlock, L <= 68 ? L + 3 : 71) << L;
    // The steps are summed while the list lasts: level 6 gives 17, level 7 gives 18 and level 59
    // gives 70. From level 60 the list has run out, and its last entry, 1, stands alone instead of
    // being added.
    EXPECT_EQ(plants[L].AutoLevelUnlock, L <= 6 ? autoHead[L - 1] : L <= 59 ? L + 11 : 1) << L;
    EXPECT_EQ(plants[L].DroneLevelUnlock, L <= 7 ? droneHead[L - 1] : L <= 60 ? L + 10 : 1) << L;
    // Taken as they are: entry L - 1, the last entry past the end.
    const int q = std::min(L - 1, 61);
    // These entries are thresholds already and are not summed. The index stops at 61, so levels 62
    // to 69 share one entry.
    EXPECT_EQ(plants[L].QuickBuyLevelUnlock, builtin.PlantDatabase.QuickBuyLevelUnlock[q]) << L;
    EXPECT_EQ(plants[L].VideoLevelUnlock, builtin.PlantDatabase.VideoLevelUnlock[q]) << L;
  }
  EXPECT_EQ(plants[59].AutoLevelUnlock, 70);
  EXPECT_EQ(plants[60].DroneLevelUnlock, 70);
  EXPECT_EQ(plants[1].QuickBuyLevelUnlock, 5);
  EXPECT_EQ(plants[69].QuickBuyLevelUnlock, 70);
  EXPECT_EQ(plants[4].VideoLevelUnlock, 7);
}

TEST_F(DerivedTablesTest, ShortStepListsSumThenRepeatTheirLastEntry) {
  PlantDatabase db = builtin.PlantDatabase;
  // Steps 5, 3, 2 give 5, then 5 + 3 = 8, then 8 + 2 = 10. From level 4 the rows hold the bare
  // last entry, 2, not 12.
  db.AutoLevelUnlock = {5, 3, 2};
  db.DroneLevelUnlock = {7};
  db.QuickBuyLevelUnlock = {4, 6};
  std::vector<PlantData> rows;
  BuildPlantDatas(db, rows);
  ASSERT_EQ(rows.size(), 70u);
  EXPECT_EQ(rows[1].AutoLevelUnlock, 5);
  EXPECT_EQ(rows[2].AutoLevelUnlock, 8);
  EXPECT_EQ(rows[3].AutoLevelUnlock, 10);
  for (int L = 4; L < 70; ++L) EXPECT_EQ(rows[L].AutoLevelUnlock, 2) << L;
  for (int L = 1; L < 70; ++L) EXPECT_EQ(rows[L].DroneLevelUnlock, 7) << L;
  EXPECT_EQ(rows[1].QuickBuyLevelUnlock, 4);
  EXPECT_EQ(rows[2].QuickBuyLevelUnlock, 6);
  EXPECT_EQ(rows[69].QuickBuyLevelUnlock, 6);
}

TEST_F(DerivedTablesTest, ZombieChains) {
  ASSERT_EQ(enemies.size(), 60u);
  ASSERT_EQ(miniBosses.size(), 60u);
  ASSERT_EQ(bosses.size(), 60u);
  struct Chain {
    const std::vector<EnemyData>& rows;
    std::vector<double> hp;
    std::vector<double> reward;
  };
  const Chain chains[] = {
      {enemies, {100, 550, 1925, 5775}, {50, 250, 1250, 5000}},
      {miniBosses, {400, 2200, 8800}, {300, 2400, 12000}},
      {bosses, {5000, 26500, 92750}, {0, 0, 0}},  // bosses pay no kill reward
  };
  for (const Chain& c : chains) {
    // Health is a running product, so the first zombie factors are 5.5, 3.5 and 3: 100, 550, 1925,
    // 5775.
    for (size_t k = 0; k < c.hp.size(); ++k) EXPECT_DOUBLE_EQ(c.rows[k].HP, c.hp[k]) << k;
    for (size_t k = 0; k < c.reward.size(); ++k) EXPECT_DOUBLE_EQ(c.rows[k].Reward, c.reward[k]) << k;
    for (size_t k = 0; k < 60; ++k) EXPECT_EQ(c.rows[k].Speed, builtin.EnemyDatabase.Speed[k]) << k;
  }
  // The last rows still follow the chain of their own arrays.
  EXPECT_DOUBLE_EQ(bosses[59].HP, bosses[58].HP * builtin.EnemyDatabase.BossHP[59]);
  EXPECT_DOUBLE_EQ(miniBosses[59].Reward, miniBosses[58].Reward * builtin.EnemyDatabase.MiniBossReward[59]);
}

TEST_F(DerivedTablesTest, RebuildingReplacesTheRows) {
  BuildPlantDatas(builtin.PlantDatabase, plants);
  BuildEnemyDatas(builtin.EnemyDatabase, enemies, miniBosses, bosses);
  // Had the builders appended instead of replacing, the second build would leave 140 plants and
  // 120 rows in each zombie list.
  EXPECT_EQ(plants.size(), 70u);
  EXPECT_EQ(enemies.size(), 60u);
  EXPECT_EQ(miniBosses.size(), 60u);
  EXPECT_EQ(bosses.size(), 60u);
  EXPECT_EQ(plants[69].Level, 69);
}

TEST(StageDataIndexTest, FirstTenThenTheRepeatingFive) {
  // Stages 0 to 9 use their own entry. After that each block of five runs through entries 5, 6, 7,
  // 8 and ends on 4: stage 13 reads 8, stage 14 reads 4, stage 15 reads 5 again. Entry 9 therefore
  // serves stage 9 alone, and a negative stage falls back to entry 0.
  const std::pair<int, int> cases[] = {{0, 0},  {4, 4},  {9, 9},  {10, 5}, {11, 6},  {12, 7},  {13, 8},
                                       {14, 4}, {15, 5}, {19, 4}, {23, 8}, {198, 8}, {199, 4}, {-1, 0}};
  for (auto [stage, entry] : cases) EXPECT_EQ(StageDataIndex(stage), entry) << "stage " << stage;
}

}  // namespace
