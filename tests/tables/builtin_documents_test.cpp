// The built-in documents hold exactly the listed contents, at the listed lengths, and load without refusal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tables/balance_documents.h"
#include "tables/constants_documents.h"

namespace {

using nlohmann::json;

// Parses a whole document. Malformed text throws, which fails the calling test instead of yielding
// an empty value.
json Doc(std::string_view text) {
  return json::parse(text.begin(), text.end());
}

// Checks a JSON number list entry by entry against a rule over the entry index.
void ExpectList(const json& list, size_t length, const std::function<double(int)>& rule,
                const std::string& name) {
  // A failed ASSERT leaves just this helper, so the caller goes on to its next list. The length is
  // checked before the loop so that indexing stays inside the list.
  ASSERT_TRUE(list.is_array()) << name;
  ASSERT_EQ(list.size(), length) << name;
  // Values are compared exactly, without a tolerance. That works because a decimal in the document
  // and the same decimal in a rule round to the same double.
  for (size_t e = 0; e < length; ++e)
    ASSERT_EQ(list[e].get<double>(), rule(static_cast<int>(e))) << name << "[" << e << "]";
}

// Entry e of `head` while e is inside it, else `fill(e)`.
std::function<double(int)> Head(std::vector<double> head, std::function<double(int)> fill) {
  // The fill rule receives the index in the whole list, not the distance past the head. With a
  // head of five entries, the first call to fill gets e = 5.
  return [head = std::move(head), fill = std::move(fill)](int e) {
    return e < static_cast<int>(head.size()) ? head[e] : fill(e);
  };
}
std::function<double(int)> Const(double v) {
  return [v](int) { return v; };
}
// Runs of one value: {last entry of the run, value}, in order.
std::function<double(int)> Bands(std::vector<std::pair<int, double>> bands) {
  // The first band whose last entry is not below e wins, so bands must be listed in ascending
  // order. With {{9, 5}, {23, 6}, {79, 7}}, entry 9 gives 5 and entry 10 gives 6.
  return [bands = std::move(bands)](int e) {
    for (auto [last, value] : bands)
      if (e <= last) return value;
    // NaN equals nothing, not even itself, so an index past the last band fails the comparison
    // instead of matching by chance.
    return std::nan("");
  };
}
// The entry's own index plus `f`.
std::function<double(int)> Offset(std::function<double(int)> f) {
  // Composes with the other rules: Offset(Const(9)) turns entry 5 into 14.
  return [f = std::move(f)](int e) { return e + f(e); };
}

// Shared tail of the three HP lists, used once their own heads run out. It alternates 2.3 on even
// and 2.5 on odd entries, apart from the steps at 22, 23, 38 and 39.
double EnemyHpTail(int e) {
  if (e == 22 || e == 38) return 2.5;
  if (e == 23) return 2.8;
  if (e == 39) return 10;
  return e % 2 == 0 ? 2.3 : 2.5;
}

// One list to check: the document text, the field inside it, its exact length and the rule that
// yields each entry.
struct ListCase {
  std::string_view document;
  const char* field;
  size_t length;
  std::function<double(int)> rule;
};

// Rebuilds each list from a compact rule and compares it with the document, so a change to a
// balance value must be made in both places.
TEST(BuiltinDocumentsTest, PlantAndZombieListsFollowTheirRules) {
  using Constants::STR_ENEMY_DATABASE;
  using Constants::STR_LEVEL_REWARD_DATABASE;
  using Constants::STR_PLANT_DATABASE;
  // Holds entries 0 to 22; the rest of the list stays at 0.51.
  const std::vector<double> fireHead = {1,    0.96, 0.92, 0.88, 0.84, 0.81, 0.78, 0.75,
                                        0.72, 0.69, 0.67, 0.65, 0.63, 0.61, 0.6,  0.59,
                                        0.58, 0.57, 0.56, 0.55, 0.54, 0.53, 0.52};
  // Holds entries 0 to 25. The formula in the table then starts at 300 for entry 26 and rises by
  // 50 to 2400 at entry 68, while the last entry is 0.
  const std::vector<double> gemHead = {0,  0,  0,  0,  0,  0,  0,  3,  4,   5,   6,   8,   10,
                                       13, 17, 22, 30, 40, 50, 60, 80, 100, 130, 160, 200, 250};
  // Lengths differ between fields of one document, so each row states its own. In VideoLevelUnlock
  // the head ends at entry 5, then the offset grows by band: entry 15 is 22, entry 16 is 24 and
  // entry 28 is 37.
  const std::vector<ListCase> cases = {
      {STR_PLANT_DATABASE, "Firerates", 70, Head(fireHead, Const(0.51))},
      {STR_PLANT_DATABASE, "Damages", 70,
       Head({5, 2, 1.5, 1.5, 1.5, 1.5, 1.5, 1.6, 1.7, 1.8, 1.9, 2}, Const(2.1))},
      {STR_PLANT_DATABASE, "CostBase", 70, Head({100, 16, 5}, Const(3))},
      {STR_PLANT_DATABASE, "CostNext", 70, Head({1.07}, Const(1.17))},
      {STR_PLANT_DATABASE, "CostGem", 70,
       Head(gemHead, [](int e) { return e == 69 ? 0.0 : 300.0 + 50 * (e - 26); })},
      {STR_PLANT_DATABASE, "RewardGem", 70,
       [](int e) {
         for (int at : {2, 4, 7, 10})
           if (e == at) return 3.0;
         for (int at : {13, 16, 18, 20, 22, 24, 26, 28})
           if (e == at) return 5.0;
         // From entry 30 on, the even entries carry a reward: 8 up to entry 38, then 10 from 40 to
         // 68. Odd entries and entry 69 fall through to 0.
         if (e >= 30 && e <= 38 && e % 2 == 0) return 8.0;
         if (e >= 40 && e <= 68 && e % 2 == 0) return 10.0;
         return 0.0;
       }},
      {STR_PLANT_DATABASE, "ShopLevelUnlock", 70, Bands({{0, 4}, {67, 1}, {69, 0}})},
      {STR_PLANT_DATABASE, "QuickBuyLevelUnlock", 62, Head({5, 7, 9, 11, 13}, Offset(Const(9)))},
      {STR_PLANT_DATABASE, "VideoLevelUnlock", 62,
       Head({0, 0, 0, 7, 8, 9}, Offset(Bands({{15, 7}, {27, 8}, {61, 9}})))},
      {STR_PLANT_DATABASE, "AutoLevelUnlock", 59, Head({5, 3, 2, 3, 2, 2}, Const(1))},
      {STR_PLANT_DATABASE, "DroneLevelUnlock", 60, Head({0, 5, 3, 2, 3, 2, 2}, Const(1))},
      {STR_PLANT_DATABASE, "UnlockRewardPlantLevel", 70,
       Head({0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, Offset(Const(-7)))},
      {STR_ENEMY_DATABASE, "EnemyHP", 80,
       Head({100, 5.5, 3.5, 3, 2.5, 2.3, 2.1, 2.3, 2.1, 2.5}, EnemyHpTail)},
      {STR_ENEMY_DATABASE, "MiniBossHP", 80,
       Head({400, 5.5, 4, 3.5, 3, 2.5, 2, 2.3, 2, 2.3, 2.1, 2.3, 2.1}, EnemyHpTail)},
      {STR_ENEMY_DATABASE, "BossHP", 80,
       Head({5000, 5.3, 3.5, 3, 2.5, 2.3, 2.1, 2.3, 2.1, 2.5}, EnemyHpTail)},
      {STR_ENEMY_DATABASE, "EnemyReward", 80, Head({50, 5, 5}, Bands({{9, 4}, {23, 3.5}, {79, 3.2}}))},
      {STR_ENEMY_DATABASE, "MiniBossReward", 80, Head({300, 8, 5}, Bands({{9, 4}, {23, 3.5}, {79, 3.2}}))},
      {STR_ENEMY_DATABASE, "Speed", 80,
       Bands({{1, 3.5},
              {4, 3},
              {9, 2.8},
              {10, 3.5},
              {11, 3},
              {12, 2.8},
              {23, 2.5},
              {24, 3},
              {25, 2.8},
              {26, 2.5},
              {39, 2.2},
              {40, 3},
              {41, 2.8},
              {42, 2.5},
              {59, 2.2},
              {60, 2.5},
              {61, 2.2},
              {79, 2}})},
      {STR_ENEMY_DATABASE, "TimeSpawn", 80, Const(2)},
      {STR_ENEMY_DATABASE, "Water", 80, Bands({{9, 5}, {23, 6}, {79, 7}})},
      {STR_LEVEL_REWARD_DATABASE, "WinReward", 60, Head({1000}, Bands({{9, 3}, {59, 2.4}}))},
      {STR_LEVEL_REWARD_DATABASE, "LoseReward", 60, Head({1000}, Const(2))},
  };
  // The parsed document is a temporary that lives until the end of the full expression, so the
  // reference from at() stays valid throughout the call. A missing field makes at() throw.
  for (const ListCase& c : cases) ExpectList(Doc(c.document).at(c.field), c.length, c.rule, c.field);
  // The rows above name 12, 8 and 2 fields. These counts catch a field added to a document without
  // a rule here.
  EXPECT_EQ(Doc(STR_PLANT_DATABASE).size(), 12u);
  EXPECT_EQ(Doc(STR_ENEMY_DATABASE).size(), 8u);
  EXPECT_EQ(Doc(STR_LEVEL_REWARD_DATABASE).size(), 2u);
}

// Levels come in groups of three; the first two share c(g), the third is floor(c(g)) / 2.
double SkillChanceOf(int e) {
  if (e == 69) return 23;
  const int g = e / 3;
  // The chance rises by 1 per group up to 17 in group 7, then by 0.5 from 17.5 in group 8 to 23 in
  // group 19, and stays there.
  const double c = g <= 7 ? 10.0 + g : g <= 19 ? 17.5 + 0.5 * (g - 8) : 23.0;
  // Entries 24 and 25 are in group 8 and give 17.5. Entry 26 floors that to 17 before halving,
  // giving 8.5 and not 8.75.
  return e % 3 < 2 ? c : std::floor(c) / 2;
}

TEST(BuiltinDocumentsTest, SkillChanceComesInGroupsOfThree) {
  ExpectList(Doc(Constants::STR_SKILL_CHANCE), 70, SkillChanceOf, "SkillChance");
}

TEST(BuiltinDocumentsTest, StagesSlotsRangesAndConfigs) {
  // JSON equality is sensitive to array order but not to the order of object keys, so stages and
  // waves must match in sequence.
  EXPECT_EQ(Doc(Constants::STR_STAGE_DATA),
            json::parse(R"([{"WaveData":[2]},{"WaveData":[6,8]},{"WaveData":[6,8,10]},
                {"WaveData":[6,8,10,12]},{"WaveData":[0]},{"WaveData":[5]},{"WaveData":[6,9]},
                {"WaveData":[7,10,13]},{"WaveData":[8,11,14,17]},{"WaveData":[0]}])"));

  const json slots = Doc(Constants::STR_UNLOCK_SLOT);
  EXPECT_EQ(slots.size(), 5u);
  // The five arrays run in parallel, one entry per slot. Slot 6, for example, reads price 1500,
  // time 300, gem time price 3, gem cost 5 and time reduction 300.
  EXPECT_EQ(slots["Price"], json({0, 0, 0, 0, 0, 100, 1500, 10560, 20, 20, 20, 20}));
  EXPECT_EQ(slots["Time"], json({0, 0, 0, 0, 0, 30, 300, 600, 0, 0, 0, 0}));
  EXPECT_EQ(slots["GemTimePrice"], json({0, 0, 0, 0, 0, 0, 3, 6, 0, 0, 0, 0}));
  EXPECT_EQ(slots["CostGem"], json({0, 0, 0, 0, 0, 1, 5, 10, 0, 0, 0, 0}));
  EXPECT_EQ(slots["TimeReduce"], json({0, 0, 0, 0, 0, 0, 300, 300, 0, 0, 0, 0}));

  // Reach per slot as inclusive waypoint spans.
  const std::vector<std::vector<std::pair<int, int>>> spans = {
      {{1, 12}}, {{2, 17}}, {{7, 19}},          {{0, 11}},
      {{0, 19}}, {{7, 21}}, {{0, 9}},           {{0, 4}, {8, 10}, {14, 21}},
      {{8, 23}}, {{0, 4}},  {{0, 2}, {15, 23}}, {{15, 23}}};
  const json ranges = Doc(Constants::STR_PLANT_RANGE);
  // Stops the test on a wrong count, because the loop below indexes twelve slots.
  ASSERT_EQ(ranges.size(), 12u);
  for (size_t slot = 0; slot < 12; ++slot) {
    // Expands the spans into the flat waypoint list the document stores. Slot 7 becomes 0 to 4, 8
    // to 10 and 14 to 21, which is 16 entries in ascending order.
    std::vector<int> expected;
    for (auto [from, to] : spans[slot])
      for (int w = from; w <= to; ++w) expected.push_back(w);
    EXPECT_EQ(ranges[slot], json({{"Avail", expected}})) << "slot " << slot;
  }

  // A braced list whose elements are all pairs starting with a string becomes a JSON object.
  // Comparing whole objects also rejects extra or missing fields.
  EXPECT_EQ(Doc(Constants::STR_BOOSTER_CONFIG), json({{"AutoMergeTime", 300},
                                                      {"AutoMergeMaxTime", 3600},
                                                      {"AngryTime", 30},
                                                      {"AngryMaxTime", 150},
                                                      {"DoubleRichTime", 600},
                                                      {"DoubleRichMaxTime", 6000},
                                                      {"FastGenTime", 40},
                                                      {"FastGenMaxTime", 200},
                                                      {"FastGenAutoMerge", 5}}));
  EXPECT_EQ(Doc(Constants::STR_UNLOCK_BUTTON_CONFIG),
            json({{"AngryUnlockStage", 3}, {"FastGiftUnlockStage", 7}, {"MissionUnlockStage", 13}}));
  EXPECT_EQ(Doc(Constants::STR_ADS_CONFIG), json({{"MaxAdsShow", 20},
                                                  {"TimeShowPer", 180},
                                                  {"MaxFreeGemAds", 3},
                                                  {"MinNumberBuyPlant", 2},
                                                  {"MaxNumberBuyPlant", 3},
                                                  {"StageStartShowFullBuyPlant", 3},
                                                  {"MinAdsGem", 1},
                                                  {"MaxAdsGem", 3}}));
}

// Builds one reward entry in the shape shared by the chapter milestones and the login calendar.
json Reward(int type, int qty) {
  return {{"RewardType", type}, {"Qty", qty}};
}

TEST(BuiltinDocumentsTest, ChaptersAndLoginCalendar) {
  // A braced list of several rewards becomes a JSON array, because its elements are objects and
  // not string-led pairs.
  auto milestone = [](int need, json rewards) { return json({{"KeyNeed", need}, {"Reward", rewards}}); };
  // The chapters share their rewards and differ in name, key and the four needs. Key is passed
  // separately since it need not equal the last need: it is 50 and 50 in the first chapter, but
  // 120 and 70 in the second.
  auto chapter = [&](const char* name, int key, std::array<int, 4> needs) {
    return json(
        {{"Name", name},
         {"Key", key},
         {"KeyData",
          {milestone(needs[0], {Reward(0, 5), Reward(1, 2)}),
           milestone(needs[1], {Reward(0, 5), Reward(4, 3)}),
           milestone(needs[2], {Reward(0, 5), Reward(2, 3)}), milestone(needs[3], {Reward(0, 10)})}}});
  };
  EXPECT_EQ(Doc(Constants::STR_MAP_DATA),
            json({chapter("Hawaii", 50, {10, 20, 40, 50}), chapter("Ruined City", 120, {10, 30, 50, 70}),
                  chapter("Africa", 200, {20, 40, 60, 80})}));

  // Days 1 to 6 hold a single reward object, while the later days hold an array. The two shapes do
  // not compare equal, so a lone reward wrapped in an array would fail.
  EXPECT_EQ(Doc(Constants::STR_DAILY_LOGIN_DATA),
            json({{"Day1", Reward(0, 5)},
                  {"Day2", Reward(1, 3)},
                  {"Day3", Reward(2, 4)},
                  {"Day4", Reward(0, 20)},
                  {"Day5", Reward(4, 8)},
                  {"Day6", Reward(0, 30)},
                  {"Day7", {Reward(2, 10), Reward(4, 5), Reward(1, 5), Reward(0, 50)}},
                  {"Day8", {Reward(2, 3), Reward(4, 2), Reward(1, 3), Reward(3, 2), Reward(0, 10)}},
                  {"Day15", {Reward(2, 8), Reward(4, 5), Reward(1, 5), Reward(3, 5), Reward(0, 30)}},
                  {"Day22", {Reward(2, 10), Reward(4, 8), Reward(1, 8), Reward(3, 8), Reward(0, 50)}},
                  {"Day30", {Reward(2, 15), Reward(4, 10), Reward(1, 10), Reward(3, 10), Reward(0, 100)}}}));
}

TEST(BuiltinDocumentsTest, DailyMissionsCountTheirOwnIndex) {
  // These three arrays are read in parallel by mission index. Type 0 goes with a reward quantity
  // of 50 and type 1 with 2.
  const int rewardType[12] = {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  const int quantity[12] = {1, 10, 3, 3, 3, 3, 3, 10, 1, 20, 50, 5};
  const int rewardQuantity[12] = {50, 2, 2, 2, 2, 2, 2, 50, 50, 50, 50, 50};
  // Request counts from 0 and the name from 1, so the entry at index 0 must carry DAILY_MISSION_1
  // and Request 0. Reordering the document breaks both.
  const json missions = Doc(Constants::STR_DAILY_MISSION_DATA);
  ASSERT_EQ(missions.size(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(missions[i], json({{"NameString", "DAILY_MISSION_" + std::to_string(i + 1)},
                                 {"Request", i},
                                 {"RewardType", rewardType[i]},
                                 {"Quantity", quantity[i]},
                                 {"RewardQuantity", rewardQuantity[i]}}))
        << "mission " << i;
}

TEST(BuiltinDocumentsTest, AchievementTiers) {
  const json achie = Doc(Constants::STR_ACHIE_DATA);
  EXPECT_EQ(achie.size(), 6u);
  const json& plant = achie["AchieGetPlant"];
  EXPECT_EQ(plant["Request"], 0);
  // Conditions climb by 4 from 10 to 66 at index 14. The last one is 68, a step of 2, hence its
  // own branch.
  ExpectList(
      plant["Condition"], 16, [](int i) { return i < 15 ? 10.0 + 4 * i : 68.0; }, "Condition");
  ASSERT_EQ(plant["Quantity"].size(), 16u);
  ASSERT_EQ(plant["Reward"].size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    // Quantity is a list of lists, one per condition. The first fifteen have four tiers and the
    // last has three.
    const json tiers = i < 15 ? json({5, 20, 50, 100}) : json({5, 10, 20});
    EXPECT_EQ(plant["Quantity"][i], tiers) << i;
    // Parentheses make a vector of that many ones; braces would make a two-element list. The
    // reward list thus has one entry per tier.
    EXPECT_EQ(plant["Reward"][i], json(std::vector<int>(tiers.size(), 1))) << i;
  }

  // The rest of the achievements use flat lists: one target per tier and the same reward for each
  // tier.
  struct Kind {
    const char* name;
    int request;
    size_t tiers;
    std::function<double(int)> target;
    double reward;
  };
  // The boss kill head covers tiers 0 to 2, and the formula continues at 50 * (3 - 2) = 50. Daily
  // missions climb by 5 to 190 at index 37, then jump to 200.
  const std::vector<Kind> kinds = {
      {"AchieVictoryStage", 1, 77, [](int i) { return 14.0 + 5 * i; }, 1},
      {"AchieUnlockSlot", 2, 4, [](int i) { return 8.0 + i; }, 1},
      {"AchieKillMiniBoss", 3, 108, Head({5, 10, 20}, [](int i) { return 50.0 * (i - 2); }), 1},
      {"AchieCompleteDailyMission", 4, 39, [](int i) { return i < 38 ? 5.0 * (i + 1) : 200.0; }, 2},
      {"AchieWatchVideoAds", 5, 39, [](int i) { return 10.0 * (i + 1); }, 2},
  };
  for (const Kind& k : kinds) {
    const json& kind = achie.at(k.name);
    // Request, Quantity and Reward are the three fields, so an extra one is noticed.
    EXPECT_EQ(kind.size(), 3u) << k.name;
    EXPECT_EQ(kind["Request"], k.request) << k.name;
    ExpectList(kind["Quantity"], k.tiers, k.target, std::string(k.name) + ".Quantity");
    ExpectList(kind["Reward"], k.tiers, Const(k.reward), std::string(k.name) + ".Reward");
  }
  // Literal end values check the rules themselves: 50 * (107 - 2) = 5250 here and 14 + 5 * 76 =
  // 394 below.
  EXPECT_EQ(achie["AchieKillMiniBoss"]["Quantity"].back(), 5250);
  EXPECT_EQ(achie["AchieVictoryStage"]["Quantity"].back(), 394);
}

TEST(BuiltinDocumentsTest, LabTracks) {
  const json lab = Doc(Constants::STR_LAB_RESEARCH_DATA);
  EXPECT_EQ(lab.size(), 3u);
  // Index 46 gives 235, and from index 47 on the value is capped at 240.
  auto time = [](int i) { return i <= 46 ? 5.0 * (i + 1) : 240.0; };
  ExpectList(
      lab["Auto"]["conditionLevel"], 59, [](int i) { return i + 3.0; }, "Auto.conditionLevel");
  // This list has 62 entries, while waterNeed and timeNeed have 59 on both tracks, so the arrays
  // of the Manual track are not of equal length.
  ExpectList(lab["Manual"]["conditionLevel"], 62, Head({5, 7, 9, 11, 13}, [](int e) { return e + 9.0; }),
             "Manual.conditionLevel");
  // The same levels are stored in two documents, so an edit to one must be repeated in the other.
  EXPECT_EQ(lab["Manual"]["conditionLevel"], Doc(Constants::STR_PLANT_DATABASE)["QuickBuyLevelUnlock"]);
  for (const char* track : {"Auto", "Manual"}) {
    EXPECT_EQ(lab[track].size(), 3u);
    ExpectList(
        lab[track]["waterNeed"], 59, [](int i) { return i + 5.0; }, std::string(track) + ".waterNeed");
    ExpectList(lab[track]["timeNeed"], 59, time, std::string(track) + ".timeNeed");
  }
  // The steps fall after indexes 7, 17 and 27: index 7 gives 2, index 8 gives 3, and from 28 on
  // the value is 5.
  ExpectList(
      lab["TimeReduce"], 59, [](int i) { return i <= 7    ? 2.0
                                                : i <= 17 ? 3.0
                                                : i <= 27 ? 4.0
                                                          : 5.0; },
      "TimeReduce");
}

TEST(BuiltinDocumentsTest, EveryBuiltinLoadsWithoutRefusal) {
  ASSERT_EQ(BalanceRemoteKeys().size(), 20u);
  for (std::string_view key : BalanceRemoteKeys()) {
    std::optional<std::string_view> text = BuiltinDocument(key);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(text) << key;
    // CheckDocument returns an empty optional on acceptance; a value means the document was
    // refused.
    EXPECT_EQ(CheckDocument(key, *text), std::nullopt) << key;
  }
  // The built-in single values.
  const BalanceDocuments& builtin = BuiltinBalanceDocuments();
  EXPECT_TRUE(builtin.TestDevice.empty());
  EXPECT_FALSE(builtin.LogEvent);
  EXPECT_FALSE(builtin.FlipFlop);
  // The f suffix matters: the double 1.15 is a different number from the float nearest to it.
  EXPECT_EQ(builtin.EnemySpeedMultiplier, 1.15f);
  EXPECT_EQ(builtin.EnemySpeedStage2Multiplier, 1.3f);
}

// Replaces one number at a time with the largest 32-bit int and expects a refusal, which shows
// that each numeric field has an upper limit below that value.
TEST(BuiltinDocumentsTest, EveryNumberOfEveryDocumentHasALargestAllowedValue) {
  int numbers = 0;
  for (std::string_view key : BalanceRemoteKeys()) {
    std::string_view text = *BuiltinDocument(key);
    if (text.empty()) continue;  // the device list holds no numbers
    const json doc = Doc(text);
    // A document that is a bare value has no leaves to edit, so the large number replaces the
    // whole text.
    if (!doc.is_structured()) {
      EXPECT_NE(CheckDocument(key, "2147483647"), std::nullopt) << key;
      continue;
    }
    // Flattening maps a JSON pointer to each leaf. The result is kept in a named variable because
    // items() refers to it during the loop.
    const json leaves = doc.flatten();
    for (const auto& [pointer, value] : leaves.items()) {
      if (!value.is_number()) continue;
      ++numbers;
      // A fresh copy per number leaves a single bad value in the document, so one refused field
      // cannot hide another that lacks a limit.
      json edited = doc;
      edited[json::json_pointer(pointer)] = 2147483647;
      EXPECT_NE(CheckDocument(key, edited.dump()), std::nullopt) << key << pointer;
    }
  }
  // Guards against a loop that passes because it visited almost nothing. The plant and enemy lists
  // alone supply 803 + 640 = 1443 numbers.
  EXPECT_GT(numbers, 2000);
}

TEST(BuiltinDocumentsTest, RemoteKeysInReadingOrder) {
  // Vector equality covers count, names and order together, so a new key must be inserted here at
  // its place in the sequence.
  const std::vector<std::string_view> expected = {"PlantDatabase",
                                                  "EnemyDatabase",
                                                  "LevelRewardDatabase",
                                                  "StageData",
                                                  "UnlockSlot",
                                                  "SkillChance",
                                                  "AdsConfig",
                                                  "TestDevice",
                                                  "PlantRange",
                                                  "BoosterConfig",
                                                  "DailyLoginData",
                                                  "LogEvent",
                                                  "DailyMissionData",
                                                  "AchievementData",
                                                  "UnlockButtonConfig",
                                                  "MapData",
                                                  "FlipFlop",
                                                  "EnemySpeedMultiplier",
                                                  "EnemySpeedStage2Multiplier",
                                                  "LabResearchData"};
  auto keys = BalanceRemoteKeys();
  EXPECT_EQ(std::vector<std::string_view>(keys.begin(), keys.end()), expected);
}

}  // namespace

// Default-constructed databases have starting values of their own, separate from the built-in
// documents: Firerates has 60 entries against 70, and Damages starts at 10 against 5.
TEST(InitialArraysTest, ShorterThanAFullTableWithTheirNamedStarts) {
  const PlantDatabase plant;
  const std::pair<size_t, size_t> sizes[] = {
      {plant.Firerates.size(), 60},
      {plant.Damages.size(), 60},
      {plant.CostBase.size(), 60},
      {plant.CostNext.size(), 60},
      {plant.CostGem.size(), 60},
      {plant.RewardGem.size(), 60},
      {plant.UnlockRewardPlantLevel.size(), 60},
      {plant.ShopLevelUnlock.size(), 59},
      {plant.QuickBuyLevelUnlock.size(), 52},
      {plant.VideoLevelUnlock.size(), 52},
      {plant.AutoLevelUnlock.size(), 49},
      {plant.DroneLevelUnlock.size(), 50},
  };
  // The message gives the position in the table above, since the rows carry no field names.
  for (size_t i = 0; i < std::size(sizes); ++i) EXPECT_EQ(sizes[i].first, sizes[i].second) << "array " << i;
  EXPECT_EQ(std::vector<float>(plant.Damages.begin(), plant.Damages.begin() + 4),
            (std::vector<float>{10, 1.6f, 1.6f, 1.7f}));
  EXPECT_EQ(std::vector<float>(plant.CostBase.begin(), plant.CostBase.begin() + 4),
            (std::vector<float>{100, 15.5f, 4.5f, 2.64f}));

  const LevelRewardDatabase reward;
  // All entries share one value except the first, which is set below. Comparing whole vectors also
  // pins the length at 60.
  std::vector<double> win(60, 1.7), lose(60, 1.2);
  win[0] = 1500;
  lose[0] = 1000;
  EXPECT_EQ(reward.WinReward, win);
  EXPECT_EQ(reward.LoseReward, lose);
}
