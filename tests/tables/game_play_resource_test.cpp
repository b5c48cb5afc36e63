// The tables in force: stage rewards, loading remote documents, and refusing broken ones.
#include "tables/game_play_resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tables/constants_documents.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_remote_services.h"

namespace {

using nlohmann::json;

// The built-in text of `key` after `edit`.
std::string Edited(std::string_view key, const std::function<void(json&)>& edit) {
  // The key must be one of the built-in documents, because the result is dereferenced without a
  // check. nlohmann keeps object keys sorted, so the dumped text may order them differently from
  // the built-in text while the content stays equal apart from the edit.
  std::string_view text = *BuiltinDocument(key);
  json doc = json::parse(text.begin(), text.end());
  edit(doc);
  return doc.dump();
}

// Missions are compared field by field, where the other tables in SameDocuments use their own ==.
// The size check comes first so that b[i] stays in range.
bool SameMissions(const std::vector<DailyMissionData>& a, const std::vector<DailyMissionData>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].NameString != b[i].NameString || a[i].Request != b[i].Request ||
        a[i].RewardType != b[i].RewardType || a[i].Quantity != b[i].Quantity ||
        a[i].RewardQuantity != b[i].RewardQuantity)
      return false;
  return true;
}

// Tests use this to prove that a load changed nothing else, so a field added to BalanceDocuments
// must be added here too, or a wrong write to it goes unnoticed. Numbers are compared exactly: a
// value copied from the built-in record and the same value parsed from text must agree to the last
// bit.
bool SameDocuments(const BalanceDocuments& a, const BalanceDocuments& b) {
  return a.PlantDatabase == b.PlantDatabase && a.EnemyDatabase == b.EnemyDatabase &&
         a.LevelRewardDatabase == b.LevelRewardDatabase && a.StageDatas == b.StageDatas &&
         a.UnlockSlotCost == b.UnlockSlotCost && a.SkillChance == b.SkillChance &&
         a.PlantRanges == b.PlantRanges && a.BoosterConfig == b.BoosterConfig &&
         a.UnlockButtonConfig == b.UnlockButtonConfig && a.MapData == b.MapData &&
         a.AdsConfig == b.AdsConfig && a.DailyLoginData == b.DailyLoginData &&
         SameMissions(a.DailyMissionData, b.DailyMissionData) &&
         a.AchievementDatabase == b.AchievementDatabase && a.LabResearchDatabase == b.LabResearchDatabase &&
         a.TestDevice == b.TestDevice && a.LogEvent == b.LogEvent && a.FlipFlop == b.FlipFlop &&
         a.EnemySpeedMultiplier == b.EnemySpeedMultiplier &&
         a.EnemySpeedStage2Multiplier == b.EnemySpeedStage2Multiplier;
}

TEST(BalanceDocumentsTest, EachKeyTakesItsOwnBuiltinField) {
  // Each key alone, into an emptied record: what it copies must be what reading its text gives.
  for (std::string_view key : BalanceRemoteKeys()) {
    SCOPED_TRACE(std::string(key));
    // The start values should differ from the built-in ones: if one were equal, a copy that did
    // nothing would still pass for that key. The multipliers start at 0 because the loader refuses
    // 0, so a value it has read always differs from the start.
    auto emptied = [] {
      BalanceDocuments d;
      d.EnemySpeedMultiplier = d.EnemySpeedStage2Multiplier = 0;
      d.LogEvent = d.FlipFlop = true;
      d.TestDevice = {"device"};
      return d;
    };
    // Two separate records start out equal and each takes one key by its own route. Comparing them
    // whole also catches a key that fills the wrong field, not just one that fills nothing.
    BalanceDocuments copied = emptied(), read = emptied();
    LoadBuiltinInto(copied, key);
    // LoadDocumentInto answers with no value on success. The ASSERT ends the whole test at the
    // first key whose built-in text is refused, since comparing the records would then mean
    // nothing.
    ASSERT_EQ(LoadDocumentInto(read, key, *BuiltinDocument(key)), std::nullopt);
    EXPECT_TRUE(SameDocuments(copied, read));
  }
}

class GamePlayResourceTest : public EngineTest {
 protected:
  // The engine has to be running before the component is created in it. No frame is run
  // afterwards, so the tests see the tables as they stand right after AddComponent.
  void SetUp() override {
    EngineTest::SetUp();
    gpr = GameObject::Create("GamePlayResource")->AddComponent<GamePlayResource>();
  }
  // Gives the component's own documents by reference, not a snapshot, so a call made after a load
  // sees the new content. Copy what must survive a load, as the refusal test does with the rows.
  const BalanceDocuments& InForce() const { return *gpr; }

  GamePlayResource* gpr = nullptr;
};

// Tables and rows are usable before any load, while DataLoaded stays false until a load has run.
// Code that waits for the final values must therefore look at the flag and not at whether the rows
// are filled.
TEST_F(GamePlayResourceTest, StartsWithTheBuiltinTablesButNotLoaded) {
  EXPECT_TRUE(SameDocuments(InForce(), BuiltinBalanceDocuments()));
  EXPECT_EQ(gpr->PlantDatas.size(), 70u);
  EXPECT_EQ(gpr->EnemyBDatas.size(), 60u);
  EXPECT_FALSE(gpr->DataLoaded);

  gpr->LoadBuiltinDocuments();
  EXPECT_TRUE(gpr->DataLoaded);
  EXPECT_TRUE(log.Contains("SyncRemoteData"));
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(GamePlayResourceTest, StageRewards) {
  // Stages count from 0, so index 4 is the first boss stage. Its 3400 is half of 400 + 1300 + 2100
  // + 3000 = 6800. Stages 9 and 14 are bosses as well.
  const std::pair<int, double> cases[] = {{0, 400},  {1, 1300}, {2, 2100},  {3, 3000},
                                          {4, 3400}, {5, 3650}, {9, 24500}, {14, 122500}};
  for (auto [stage, gold] : cases) EXPECT_DOUBLE_EQ(gpr->GetStageReward(stage), gold) << "stage " << stage;
  // Every boss stage pays half of the four stages before it.
  for (int boss = 4; boss < 200; boss += 5) {
    // The expected value is summed from the rewards of the four stages before the boss, so the
    // rule holds whatever the tables contain. The loop visits bosses 4, 9 and so on up to 199, the
    // last stage index.
    double before = 0;
    for (int s = boss - 4; s < boss; ++s) before += gpr->GetStageReward(s);
    EXPECT_DOUBLE_EQ(gpr->GetStageReward(boss), 0.5 * before) << "stage " << boss;
  }
}

TEST_F(GamePlayResourceTest, WaterGemLevelAndStageEntries) {
  // Stages 0 to 49 give 5, 50 to 119 give 6 and 120 to 199 give 7. The steps fall on the same
  // numbers as the first two chapter keys in MapData, 50 and 120.
  for (int s = 0; s < 200; ++s) EXPECT_EQ(gpr->GetStageWaterReward(s), s < 50 ? 5 : s < 120 ? 6 : 7) << s;
  EXPECT_EQ(gpr->GemMinUnlock(), 7);

  // The pairs are stage and table index. The first ten stages have entries of their own, so 9 maps
  // to 9. Later stages reuse the table: 10 and 23 go to 5 + stage % 5, which is 5 and 8, while the
  // bosses 14 and 19 go to entry 4. Addresses are compared, so two entries with equal content
  // cannot be mistaken for each other.
  const std::pair<int, int> entries[] = {{9, 9}, {10, 5}, {14, 4}, {19, 4}, {23, 8}};
  for (auto [stage, entry] : entries) EXPECT_EQ(&gpr->GetStageData(stage), &gpr->StageDatas[entry]) << stage;
}

TEST_F(GamePlayResourceTest, GemMinUnlockLooksAtLevelsBelowSixty) {
  // Builds a plant document in which just the given levels cost gems. All 70 prices are set to 0
  // first, because the built-in prices would otherwise take part in the search. Levels must stay
  // within 0 to 69.
  auto withGems = [](std::map<int, int> gems) {
    return Edited("PlantDatabase", [&](json& d) {
      d["CostGem"] = std::vector<int>(70, 0);
      for (auto [level, price] : gems) d["CostGem"][level] = price;
    });
  };
  // The answer is the level, 3, and not its price of 1. Level 5 also costs gems but comes later.
  ASSERT_TRUE(gpr->LoadDocument("PlantDatabase", withGems({{3, 1}, {5, 2}})));
  EXPECT_EQ(gpr->GemMinUnlock(), 3);
  ASSERT_TRUE(gpr->LoadDocument("PlantDatabase", withGems({{59, 9}})));
  EXPECT_EQ(gpr->GemMinUnlock(), 59);
  // Level 59 still counts in the case before, but 60 and 68 do not, so nothing is found and the
  // result is 0. Callers therefore see 0 when no level below 60 has a gem price.
  ASSERT_TRUE(gpr->LoadDocument("PlantDatabase", withGems({{60, 9}, {68, 9}})));
  EXPECT_EQ(gpr->GemMinUnlock(), 0);
}

TEST_F(GamePlayResourceTest, RemoteDocumentReplacesTheTableAndItsRows) {
  // The list holds steps, and the rows hold their running sum: 0 for row 0, then 5, 5 + 3 = 8 and
  // 8 + 2 = 10. From row 4 on, past the end of the list, a row holds the last step itself, 2.
  ASSERT_TRUE(gpr->LoadDocument("PlantDatabase", Edited("PlantDatabase", [](json& d) {
                                  d["AutoLevelUnlock"] = {5, 3, 2};
                                })));
  const int expected[] = {0, 5, 8, 10};
  for (int L = 0; L < 70; ++L) EXPECT_EQ(gpr->PlantDatas[L].AutoLevelUnlock, L < 4 ? expected[L] : 2) << L;
  EXPECT_EQ(gpr->PlantDatas.size(), 70u);

  ASSERT_TRUE(
      gpr->LoadDocument("EnemyDatabase", Edited("EnemyDatabase", [](json& d) { d["EnemyHP"][0] = 200; })));
  // The edit touched entry 0 but shows in row 1, so a row's health depends on more than its own
  // entry. Changing an early entry shifts later rows as well.
  EXPECT_EQ(gpr->EnemyDatas[1].HP, 1100);
  EXPECT_EQ(gpr->EnemyDatas.size(), 60u);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(GamePlayResourceTest, RebuildingTwiceKeepsTheRowCounts) {
  // SetUp has already built the rows once. A rebuild that appended instead of replacing would
  // leave at least 3 x 70 = 210 plant rows after these two calls.
  gpr->InitDataPlants();
  gpr->InitDataPlants();
  gpr->InitDataEnemies();
  gpr->InitDataEnemies();
  gpr->LoadBuiltinDocuments();
  EXPECT_EQ(gpr->PlantDatas.size(), 70u);
  EXPECT_EQ(gpr->EnemyDatas.size(), 60u);
  EXPECT_EQ(gpr->EnemyMBDatas.size(), 60u);
  EXPECT_EQ(gpr->EnemyBDatas.size(), 60u);
}

TEST_F(GamePlayResourceTest, MissingKeysKeepInitialValuesAndUnknownKeysAreIgnored) {
  // A document replaces its table as a whole. A key left out falls back to the initial value in
  // the struct, not to the value in force before the load, and the load still succeeds as long as
  // that initial value passes the checks.
  ASSERT_TRUE(gpr->LoadDocument("PlantDatabase", Edited("PlantDatabase", [](json& d) {
                                  d.erase("AutoLevelUnlock");
                                  d.erase("VideoLevelUnlock");
                                  d["Comment"] = "tuned";
                                })));
  // A freshly constructed table serves as the reference for those initial values.
  const PlantDatabase initial;
  EXPECT_EQ(gpr->PlantDatabase.AutoLevelUnlock, initial.AutoLevelUnlock);
  EXPECT_EQ(gpr->PlantDatabase.AutoLevelUnlock.size(), 49u);
  EXPECT_EQ(gpr->PlantDatabase.VideoLevelUnlock.size(), 52u);
  // Row 69 lies beyond the 49 steps, so it takes the last step rather than a sum, just as the rows
  // past {5, 3, 2} do.
  EXPECT_EQ(gpr->PlantDatas[69].AutoLevelUnlock, 1);

  // WinReward is absent here and comes back with its 60 initial entries, while the one-entry
  // LoseReward is taken as given and not padded.
  ASSERT_TRUE(gpr->LoadDocument("LevelRewardDatabase", R"({"LoseReward": [7]})"));
  ASSERT_EQ(gpr->LevelRewardDatabase.WinReward.size(), 60u);
  EXPECT_EQ(gpr->LevelRewardDatabase.WinReward[0], 1500);
  EXPECT_EQ(gpr->LevelRewardDatabase.WinReward[59], 1.7);
  EXPECT_EQ(gpr->LevelRewardDatabase.LoseReward, std::vector<double>{7});

  // A mission's "Name" is its computed title, not a field; 3.0 is a whole number.
  ASSERT_TRUE(gpr->LoadDocument("DailyMissionData", Edited("DailyMissionData", [](json& d) {
                                  d[2]["Name"] = "Use the angry booster";
                                  // The dumped text reads 4.0, so the loader meets a
                                  // floating-point number and must accept it because it has no
                                  // fraction. The 2.5 among the broken documents is refused.
                                  d[2]["Quantity"] = 4.0;
                                })));
  EXPECT_EQ(gpr->DailyMissionData[2].Quantity, 4);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(GamePlayResourceTest, SingleValues) {
  // These documents are a bare JSON value instead of an object. Flags take true as well as 0 and
  // 1, but 2 is refused among the broken documents. LogEvent is switched on before it is switched
  // off, so the second load has a visible effect.
  EXPECT_TRUE(gpr->LoadDocument("LogEvent", "true"));
  EXPECT_TRUE(gpr->LogEvent);
  EXPECT_TRUE(gpr->LoadDocument("LogEvent", "0"));
  EXPECT_FALSE(gpr->LogEvent);
  EXPECT_TRUE(gpr->LoadDocument("FlipFlop", "1"));
  EXPECT_TRUE(gpr->FlipFlop);
  EXPECT_TRUE(gpr->LoadDocument("TestDevice", R"(["a1b2", "c3d4"])"));
  EXPECT_EQ(gpr->TestDevice, (std::vector<std::string>{"a1b2", "c3d4"}));
  EXPECT_TRUE(gpr->LoadDocument("TestDevice", ""));
  EXPECT_TRUE(gpr->TestDevice.empty());
  EXPECT_TRUE(gpr->LoadDocument("EnemySpeedMultiplier", "1.25"));
  // 1.25 is exact in binary, so comparing the float with == is reliable here. A value such as 1.1
  // would need the same rounding on both sides.
  EXPECT_EQ(gpr->EnemySpeedMultiplier, 1.25f);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

// One document that must be refused. The name appears in the failure trace, and the reason is
// matched as a part of the logged line, so it can leave out wording around the path and the limit.
struct BrokenCase {
  const char* name;
  std::string key;
  std::string text;
  std::string reason;  // a fragment of the logged reason
};

// Cases made through edit start from built-in text that loads, so the one change is what gets
// refused. Many expected reasons quote sizes and values of the built-in tables, such as 107
// entries against 108, so retuning those tables means updating the fragments here.
std::vector<BrokenCase> BrokenDocuments() {
  auto edit = [](const char* key, std::function<void(json&)> f) { return Edited(key, f); };
  // Works on documents whose top level is a list, such as StageData. On an object nlohmann throws,
  // because its iterators cannot be moved by an offset.
  auto dropLast = [](json& d) { d.erase(d.end() - 1); };
  // Keeps the first n entries of a field. The inner lambda captures by value because it runs after
  // shorten has returned, when references to field and n would dangle. n must not exceed the
  // current length.
  auto shorten = [](const char* field, size_t n) {
    return [=](json& d) { d[field].erase(d[field].begin() + n, d[field].end()); };
  };
  // Limits are tried right at their edge where possible. Seventy shop steps of 1000 are each
  // allowed, but the sum reaches 10000 at index 9, which passes, and 11000 at index 10, which does
  // not. A last chapter key of 199 fails because it must lie above the last stage index. Swapping
  // missions 3 and 4 fails because Request has to match the position in the list.
  return {
      {"not JSON", "PlantDatabase", "{\"Firerates\": [1, 0.9", "not valid JSON"},
      {"empty text", "StageData", "", "not valid JSON"},
      {"string for a number", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["Firerates"][3] = "fast"; }),
       "Firerates[3]: a number is expected, not string"},
      {"fraction for a whole number", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["CostGem"][5] = 2.5; }),
       "CostGem[5]: a whole number is expected"},
      {"whole number beyond range", "UnlockSlot", edit("UnlockSlot", [](json& d) { d["Time"][5] = 3e9; }),
       "Time[5]: the number is beyond"},
      {"list for an object", "PlantDatabase", "[]", "an object is expected, not array"},
      {"null list", "EnemyDatabase", edit("EnemyDatabase", [](json& d) { d["Speed"] = nullptr; }),
       "Speed: a list is expected, not null"},
      {"too short", "PlantDatabase", edit("PlantDatabase", shorten("Firerates", 69)),
       "Firerates: 69 entries, needs at least 70"},
      {"missing key, short initial array", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d.erase("Damages"); }), "Damages: 60 entries, needs at least 70"},
      {"missing key, empty initial array", "EnemyDatabase",
       edit("EnemyDatabase", [](json& d) { d.erase("Water"); }), "Water: 0 entries, needs at least 40"},
      {"empty step list", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["ShopLevelUnlock"] = json::array(); }),
       "ShopLevelUnlock: 0 entries, needs at least 1"},
      {"zero firerate", "PlantDatabase", edit("PlantDatabase", [](json& d) { d["Firerates"][10] = 0; }),
       "Firerates[10]: 0 is not above 0"},
      {"unlock reward level 0", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["UnlockRewardPlantLevel"][1] = 0; }),
       "UnlockRewardPlantLevel[1]"},
      {"zero zombie speed", "EnemyDatabase", edit("EnemyDatabase", [](json& d) { d["Speed"][59] = 0; }),
       "Speed[59]: 0 is below the smallest allowed 0.1"},
      {"health beyond range", "EnemyDatabase",
       edit("EnemyDatabase",
            [](json& d) {
              // Entry 0 is kept and every later one becomes 1e7, so the product is entry 0 times
              // 1e301 at index 43 and times 1e308 at index 44. A double ends near 1.8e308, which
              // is why the reason names index 44 and not the first large entry.
              for (size_t k = 1; k < d["EnemyHP"].size(); ++k) d["EnemyHP"][k] = 1e7;
            }),
       "EnemyHP[44]: the product grows beyond"},
      {"speed beyond single precision", "EnemyDatabase",
       edit("EnemyDatabase", [](json& d) { d["Speed"][0] = 1e39; }), "Speed[0]: the number is beyond"},
      {"too few zombie speeds", "EnemyDatabase", edit("EnemyDatabase", shorten("Speed", 59)),
       "Speed: 59 entries, needs at least 60"},
      {"nine stages", "StageData", edit("StageData", dropLast), "StageData: 9 entries, needs at least 10"},
      {"stage without waves", "StageData",
       edit("StageData", [](json& d) { d[3]["WaveData"] = json::array(); }),
       "[3].WaveData: 0 entries, needs at least 1"},
      {"eleven slot prices", "UnlockSlot", edit("UnlockSlot", shorten("Price", 11)),
       "Price: 11 entries, needs exactly 12"},
      {"short skill chances", "SkillChance", edit("SkillChance", dropLast), "SkillChance: 69 entries"},
      {"eleven ranges", "PlantRange", edit("PlantRange", [](json& d) { d.erase(d.begin()); }),
       "PlantRange: 11 entries, needs exactly 12"},
      {"zero fast generation time", "BoosterConfig",
       edit("BoosterConfig", [](json& d) { d["FastGenTime"] = 0; }), "FastGenTime: 0 is not above 0"},
      {"missing booster cap", "BoosterConfig",
       edit("BoosterConfig", [](json& d) { d.erase("AngryMaxTime"); }), "AngryMaxTime: 0 is not above 0"},
      {"gem draw upside down", "AdsConfig", edit("AdsConfig", [](json& d) { d["MinAdsGem"] = 4; }),
       "MaxAdsGem: 3 is below MinAdsGem 4"},
      {"buy draw upside down", "AdsConfig", edit("AdsConfig", [](json& d) { d["MaxNumberBuyPlant"] = 1; }),
       "MaxNumberBuyPlant: 1 is below MinNumberBuyPlant 2"},
      {"four milestone rewards", "DailyLoginData", edit("DailyLoginData", shorten("Day8", 4)),
       "Day8: 4 entries, needs at least 5"},
      {"short day 7", "DailyLoginData", edit("DailyLoginData", shorten("Day7", 3)),
       "Day7: 3 entries, needs at least 4"},
      {"two day-30 rewards", "DailyLoginData", edit("DailyLoginData", shorten("Day30", 2)),
       "Day30: 2 entries, needs at least 3"},
      {"unknown reward type", "DailyLoginData",
       edit("DailyLoginData", [](json& d) { d["Day3"]["RewardType"] = 5; }),
       "Day3.RewardType: 5 is not one of the values 0 to 4"},
      {"missions out of order", "DailyMissionData",
       edit("DailyMissionData", [](json& d) { std::swap(d[3], d[4]); }), "[3].Request: 4 at index 3"},
      {"eleven missions", "DailyMissionData", edit("DailyMissionData", dropLast),
       "DailyMissionData: 11 entries, needs at least 12"},
      {"zero mission target", "DailyMissionData",
       edit("DailyMissionData", [](json& d) { d[7]["Quantity"] = 0; }), "[7].Quantity: 0 is not above 0"},
      {"achievement rewards shorter", "AchievementData",
       edit("AchievementData", [](json& d) { d["AchieKillMiniBoss"]["Reward"].erase(0); }),
       "AchieKillMiniBoss.Reward: 107 entries, but Quantity has 108"},
      {"plant tier rewards shorter", "AchievementData",
       edit("AchievementData",
            [](json& d) {
              // Quantity and Reward are lists of lists paired by index, so each inner pair must
              // match in length too. The outer lengths stay equal here, and the reason therefore
              // names the inner pair 2.
              d["AchieGetPlant"]["Reward"][2] = {1, 1, 1};
            }),
       "AchieGetPlant[2].Reward: 3 entries, but Quantity has 4"},
      {"plant conditions without tiers", "AchievementData",
       edit("AchievementData", [](json& d) { d["AchieGetPlant"]["Condition"].push_back(69); }),
       "AchieGetPlant.Quantity: 16 entries, but Condition has 17"},
      {"five plant tiers", "AchievementData",
       edit("AchievementData",
            [](json& d) {
              // Both lists grow together. If Quantity alone had a fifth entry, the lengths would
              // differ and the document could be refused for that instead of for the limit of 4.
              d["AchieGetPlant"]["Quantity"][0].push_back(200);
              d["AchieGetPlant"]["Reward"][0].push_back(1);
            }),
       "AchieGetPlant.Quantity[0]: 5 entries, allows at most 4"},
      {"zero achievement target", "AchievementData",
       edit("AchievementData", [](json& d) { d["AchieWatchVideoAds"]["Quantity"][0] = 0; }),
       "AchieWatchVideoAds.Quantity[0]: 0 is not above 0"},
      {"lab water list shorter", "LabResearchData",
       edit("LabResearchData", [](json& d) { d["Auto"]["waterNeed"].erase(0); }),
       "Auto.waterNeed: 58 entries, but timeNeed has 59"},
      {"lab conditions end with the research", "LabResearchData",
       edit("LabResearchData",
            [](json& d) {
              // The reference matters: erasing from a copy would leave the document unchanged. The
              // 59 entries kept are one short of the 60 required, which is itself one more than
              // the 59 research times counted in the Auto case.
              json& c = d["Manual"]["conditionLevel"];
              c.erase(c.begin() + 59, c.end());
            }),
       "Manual.conditionLevel: 59 entries, needs at least 60"},
      {"lab skip minutes shorter", "LabResearchData", edit("LabResearchData", shorten("TimeReduce", 58)),
       "TimeReduce: 58 entries, needs at least 59"},
      {"lab research of no minutes", "LabResearchData",
       edit("LabResearchData", [](json& d) { d["Manual"]["timeNeed"][4] = 0; }),
       "Manual.timeNeed[4]: 0 is not above 0"},
      {"milestones not increasing", "MapData",
       edit("MapData", [](json& d) { d[1]["KeyData"][2]["KeyNeed"] = 30; }),
       "[1].KeyData[2].KeyNeed: 30 is not above 30"},
      {"three milestones", "MapData", edit("MapData", [](json& d) { d[0]["KeyData"].erase(3); }),
       "[0].KeyData: 3 entries, needs exactly 4"},
      {"chapter ends before the last", "MapData", edit("MapData", [](json& d) { d[2]["Key"] = 100; }),
       "[2].Key: 100 is not above 120"},
      {"last chapter ends at the last stage", "MapData", edit("MapData", [](json& d) { d[2]["Key"] = 199; }),
       "[2].Key: 199 is not above the last stage index 199"},
      {"one chapter for part of the stages", "MapData",
       edit("MapData", [](json& d) { d.erase(d.begin() + 1, d.end()); }),
       "[0].Key: 50 is not above the last stage index 199"},
      {"vanishing zombie speed", "EnemyDatabase",
       edit("EnemyDatabase", [](json& d) { d["Speed"][4] = 1e-38; }),
       "Speed[4]: 1e-38 is below the smallest allowed 0.1"},
      {"wave of the largest whole number", "StageData",
       edit("StageData", [](json& d) { d[2]["WaveData"][1] = 2147483647; }),
       "[2].WaveData[1]: 2147483647 is above the largest allowed 1000"},
      {"shop step past the whole-number range in sum", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["ShopLevelUnlock"][1] = 2147483647; }),
       "ShopLevelUnlock[1]: 2147483647 is above the largest allowed 1000"},
      {"shop steps summing past the largest threshold", "PlantDatabase",
       edit("PlantDatabase", [](json& d) { d["ShopLevelUnlock"] = std::vector<int>(70, 1000); }),
       "ShopLevelUnlock[10]: the running sum 11000 is above the largest allowed 10000"},
      {"fast gift stage of the largest whole number", "UnlockButtonConfig",
       edit("UnlockButtonConfig", [](json& d) { d["FastGiftUnlockStage"] = 2147483647; }),
       "FastGiftUnlockStage: 2147483647 is above the largest allowed 1000"},
      {"win reward beyond the largest", "LevelRewardDatabase",
       edit("LevelRewardDatabase", [](json& d) { d["WinReward"][3] = 1e300; }),
       "WinReward[3]: 1e+300 is above the largest allowed 1e+06"},
      {"speed multiplier of the largest float", "EnemySpeedMultiplier", "3.4e38",
       "3.4e+38 is above the largest allowed 15"},
      {"stage 2 multiplier of a whole-number range", "EnemySpeedStage2Multiplier", "2147483646",
       "is above the largest allowed 15"},
      {"zero speed multiplier", "EnemySpeedMultiplier", "0", "0 is not above 0"},
      {"text multiplier", "EnemySpeedStage2Multiplier", "\"fast\"", "a number is expected, not string"},
      {"log flag of 2", "LogEvent", "2", "a boolean is expected"},
      {"device list of numbers", "TestDevice", "[1]", "[0]: a string is expected, not number"},
      {"unknown key", "PlantDatabases", Edited("PlantDatabase", [](json&) {}),
       "no balance document has this key"},
  };
}

TEST_F(GamePlayResourceTest, BrokenDocumentsAreRefusedAndTheTablesStay) {
  const BalanceDocuments& builtin = BuiltinBalanceDocuments();
  // The rows are copied because they are derived from the documents and kept beside them. A
  // refused document must leave both untouched, and comparing the documents alone would miss rows
  // rebuilt too early.
  const std::vector<PlantData> plants = gpr->PlantDatas;
  const std::vector<EnemyData> enemies = gpr->EnemyDatas;
  for (const BrokenCase& c : BrokenDocuments()) {
    SCOPED_TRACE(c.name);
    // Without this, errors from earlier cases would add to the count, and an old line could
    // satisfy the search for this case's reason. The component is not reset, so anything a refused
    // document leaves behind also fails the cases after it.
    log.Clear();
    EXPECT_FALSE(gpr->LoadDocument(c.key, c.text));
    // Exactly one error is expected per document, even when several entries are bad, as in the
    // health case. The ASSERT also guards the lines below, which print the first log line on
    // failure.
    ASSERT_EQ(log.ErrorCount(), 1u);
    // The key is searched with its quotes, so "PlantDatabase" cannot pass for the unknown key
    // "PlantDatabases".
    EXPECT_TRUE(log.ContainsError("\"" + c.key + "\"")) << log.Lines()[0].text;
    EXPECT_TRUE(log.ContainsError(c.reason)) << log.Lines()[0].text;
    EXPECT_TRUE(SameDocuments(InForce(), builtin));
    EXPECT_EQ(gpr->PlantDatas, plants);
    EXPECT_EQ(gpr->EnemyDatas, enemies);
  }
}

TEST_F(GamePlayResourceTest, RefusalKeepsTheRemoteTableInForceNotTheBuiltin) {
  // Ten stages of one wave or none meet the minimum size, and a wave value of 0 is accepted. Stage
  // 0 then pays 350 where the built-in table pays 400, which makes it visible which table is in
  // force.
  ASSERT_TRUE(gpr->LoadDocument("StageData", R"([{"WaveData":[1]},{"WaveData":[1]},{"WaveData":[1]},
      {"WaveData":[1]},{"WaveData":[0]},{"WaveData":[1]},{"WaveData":[1]},{"WaveData":[1]},
      {"WaveData":[1]},{"WaveData":[0]}])"));
  EXPECT_DOUBLE_EQ(gpr->GetStageReward(0), 350);
  // One stage is below the minimum of ten, so this is refused. A reward of 400 afterwards would
  // mean the refusal had fallen back to the built-in table.
  EXPECT_FALSE(gpr->LoadDocument("StageData", R"([{"WaveData":[1]}])"));
  EXPECT_DOUBLE_EQ(gpr->GetStageReward(0), 350);
  EXPECT_EQ(gpr->StageDatas.size(), 10u);
}

TEST_F(GamePlayResourceTest, SyncTakesRemoteValuesWhereTheyPass) {
  // Ownership moves to the component, and the raw pointer is kept to script the service and read
  // it back. It stays valid only while the component holds this service.
  auto owned = std::make_unique<FakeRemoteConfig>();
  FakeRemoteConfig* service = owned.get();
  gpr->RemoteConfig = std::move(owned);
  // One good document, one that is cut off and one flag. The keys not listed here have no remote
  // value, so their tables should keep the built-in content without logging an error.
  service->Fetched = {{"PlantDatabase", Edited("PlantDatabase", [](json& d) { d["Firerates"][0] = 2; })},
                      {"EnemyDatabase", "{"},
                      {"FlipFlop", "true"}};
  // The status must be set before CompleteFetch, which takes over Fetched only on success.
  // FetchAsync merely stores the callback here, CompleteFetch makes the values pending and
  // Activate makes them readable. Leaving out Activate would make GetValue find nothing.
  service->NextInfo.LastFetchStatus = LastFetchStatus::Success;
  service->FetchAsync([](FetchTaskState) {});
  service->CompleteFetch();
  service->Activate();

  gpr->SyncRemoteData(true);  // offline: the service is not asked
  EXPECT_TRUE(service->Asked.empty());
  EXPECT_TRUE(SameDocuments(InForce(), BuiltinBalanceDocuments()));

  gpr->SyncRemoteData(false);
  auto keys = BalanceRemoteKeys();
  // The offline call left Asked empty, so this list comes from the second call alone. Every key is
  // read once and in the order of BalanceRemoteKeys, including those without a remote value.
  EXPECT_EQ(service->Asked, std::vector<std::string>(keys.begin(), keys.end()));
  EXPECT_EQ(gpr->PlantDatas[0].Firerate, 2);
  EXPECT_TRUE(gpr->FlipFlop);
  // The cut-off document is refused on its own: its table stays built-in, while the plant table
  // and the flag from the same sync are applied and loading still completes.
  EXPECT_EQ(gpr->EnemyDatabase, BuiltinBalanceDocuments().EnemyDatabase);
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("\"EnemyDatabase\""));
  EXPECT_TRUE(gpr->DataLoaded);
}

}  // namespace
