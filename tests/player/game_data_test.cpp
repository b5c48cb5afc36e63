// The saved record: its exact stored text, reading old and broken texts, and repairing bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "player/game_data.h"
#include "player/game_data_json.h"
#include "player/record_repair.h"
#include "shell/json_fields.h"

// Failures show the record as its stored text rather than as bytes.
static void PrintTo(const GameData& data, std::ostream* os);

namespace {

// Checks the saved player record through its whole cycle: writing it as JSON, reading it back and
// repairing values that are out of range. NewPlayer and FullRecord supply a nearly untouched and a
// fully changed record, while Write and Read wrap the library calls with one shared mission table.
// Reading refuses broken text but fits arrays of the wrong length, RepairRecord normalises values,
// and LoadGameData does both in that order. Mission targets come from the table and not from the
// text, so the same table has to be passed for writing and reading.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The built-in mission table: entry i has Request i.
std::vector<DailyMissionData> DefaultMissions() {
  // Name and request are left out because they follow from the row's index.
  struct Row {
    int rewardType, quantity, rewardQuantity;
  };
  // The middle number is the target that later tests count on: mission 0 is done at 1, mission 1
  // at 10, mission 2 at 3 and mission 9 at 20. Changing a row breaks expected texts and Done flags
  // further down.
  const Row rows[] = {{0, 1, 50}, {1, 10, 2},  {1, 3, 2},  {1, 3, 2},   {1, 3, 2},   {1, 3, 2},
                      {1, 3, 2},  {0, 10, 50}, {0, 1, 50}, {0, 20, 50}, {0, 50, 50}, {0, 5, 50}};
  std::vector<DailyMissionData> table;
  // Twelve entries make 0 to 11 the known IDs; 12, 40 and 99 are used below as unknown ones.
  for (int i = 0; i < 12; ++i) {
    DailyMissionData m;
    // Titles count from 1 while requests count from 0, so entry 0 is DAILY_MISSION_1.
    m.NameString = "DAILY_MISSION_" + std::to_string(i + 1);
    m.Request = static_cast<DailyMissionRequest>(i);
    m.RewardType = static_cast<DailyMissionRewardType>(rows[i].rewardType);
    m.Quantity = rows[i].quantity;
    m.RewardQuantity = rows[i].rewardQuantity;
    table.push_back(m);
  }
  return table;
}

// Built on the first call and shared by const reference. A test that needs different titles takes
// its own table from DefaultMissions.
const std::vector<DailyMissionData>& Missions() {
  static const std::vector<DailyMissionData> table = DefaultMissions();
  return table;
}

// The base for the repair tests. It is valid as it stands, so spoiling one field must give exactly
// one note. With five open slots, grid indices 0 to 4 may hold plants and 5 to 11 are locked.
GameData NewPlayer() {
  GameData data;
  data.Gold = 400;
  data.SlotUnlockedCount = 5;
  data.LastOnlineDay = 187;
  // From the second entry on, the list index differs from the mission ID (index 1 holds ID 2), so
  // mixing up the two shows in the tests.
  for (int id : {0, 2, 4, 6, 8}) data.DailyMission.emplace_back(id);
  // Mission 0 has the target 1, so this also marks it done.
  data.DailyMission[0].SetQuantity(1, Missions()[0]);
  return data;
}

// Every field away from its constructor value, with numbers that need every digit to survive.
GameData FullRecord() {
  GameData d;
  // Needs all 17 significant digits; with 16 it would read back as 1e30.
  d.Gold = 1.0000000000000002e+30;
  d.Gem = 1234;
  d.HighestPlantLevel = 41;
  // -1 is an empty slot. The plants past index 4 are valid because SlotUnlockedCount is set to 12
  // below.
  d.GridPlant = {3, -1, 7, 41, -1, 0, 12, 12, 5, -1, 40, 2};
  for (int i = 0; i < GameData::PlantLevelCount; ++i) {
    // Gives 1, 4, 7 and so on up to 208: no zeros and no repeats, so a lost or shifted entry
    // changes the record.
    d.PlantBuyCount[i] = i * 3 + 1;
    d.PlantVideoBuy[i] = i % 3 == 0;
  }
  d.CurrentStage = 57;
  d.SlotUnlockedCount = 12;
  d.DronePlantBought = 3;
  // An uneven number of ticks exercises the finest part of the stored time, which whole seconds
  // would leave untested.
  d.TimeOffline = DateTime(2024, 3, 9, 14, 5, 6, DateTimeKind::Local).AddTicks(1234567);
  d.OfflineRewardCount = 4;
  d.DidMeetBoss = d.Angrying = d.FastGening = d.DoubleRiching = d.AutoMergeing = d.SlowDowning = true;
  d.TimeAngry = 11;
  d.TimeFastGen = 12;
  d.TimeDoubleRich = 13;
  d.TimeAutoMerge = 14;
  d.TimeSlowDown = 15;
  d.SFXOn = d.BGMOn = d.VIBOn = false;
  d.DoneHardTut = d.DoneTrashTut = d.DoneAngryTut = true;
  d.AngryTutWave = 2;
  d.AngryTutStage = 6;
  d.DoneAngryTutStage = 7;
  d.DoneFastGenTut = d.DoneDoubleRichTut = true;
  d.DoneDoubleRichTutStage = 9;
  d.DoneAutoMergeTut = true;
  d.FirstTimeUseAngry = 8;
  d.CountLoseShowBtn = 2;
  d.ShowAutoMergeTut = d.DoneLabTut = d.DoneLabAutoTut = true;
  d.LastOnlineDay = 366;
  d.LastOnlineYear = 2024;
  d.AdsShowCount = 17;
  d.AdsShowTime = 0.3f;
  d.SkipGemAds = true;
  d.AdsUseCount = 5;
  d.BoostAngry = 21;
  d.BoostFastGen = 22;
  d.BoostDoubleRich = 23;
  d.BoostAutoMerge = 24;
  d.BoostSlowDown = 25;
  d.CanShowRate = d.Rated = true;
  d.ShowRateCount = 3;
  d.WinForShowRateCount = 4;
  d.CountWatchFreeGem = 3;
  d.TimeWatchFreeGem = 299;
  d.CountWatchFreeGemMoneyTree = 2;
  d.TimeWatchFreeGemMoneyTree = 17;
  // A state value and not a duration gone wrong: the repair keeps -3 and above, so this record
  // still counts as valid.
  d.TimeUnlockSlot = -2;
  d.AutoPlantBornCount = 19;
  d.GoldenPlantBorn = true;
  d.GoldenPlantTime = 7.038531e-26f;  // through a double this would round to the neighbouring float
  d.TrackingLoseCount = 6;
  d.CanShowLoginReward = true;
  d.TimeClaimLoginReward = DateTime(2023, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc);
  d.LoginRewardDay7 = 5;
  d.LoginRewardDay30 = 26;
  d.FirstShowLoginReward = true;
  d.X2WinRewardCount = 3;
  d.X2UnlockPlantRewardCount = 2;
  d.DailyMission = {DailyMissionPlayerData(0), DailyMissionPlayerData(1), DailyMissionPlayerData(9),
                    DailyMissionPlayerData(3), DailyMissionPlayerData(40)};
  // The three SetQuantity calls cover the possible outcomes: 1 of 1 is done, 4 of 10 is not, and
  // 25 is past the target 20 and done.
  d.DailyMission[0].SetQuantity(1, Missions());
  d.DailyMission[0].Claim = true;
  d.DailyMission[1].SetQuantity(4, Missions());
  d.DailyMission[2].SetQuantity(25, Missions());
  d.DailyMission[4]._Quantity = 6;  // outside the table: written with "Mission":null
  AchievementPlayerData& a = d.Achievement;
  a.AchieGetPlantHighestID = 9;
  a.AchieGetPlantID1 = 7;
  a.AchieGetPlantID2 = 8;
  a.AchieGetPlantID3 = 9;
  a.AchieGetPlantStar1 = 1;
  a.AchieGetPlantStar2 = 2;
  a.AchieGetPlantStar3 = 3;
  a.AchieVictoryStageID = 4;
  a.AchieUnlockSlotID = 3;
  a.AchieKillMiniBossID = 6;
  a.AchieCompleteDailyMissionID = 7;
  a.AchieWatchVideoAdsID = 8;
  int n = 1;
  // n runs from 1 to 8 and gives quantities from 10 to 80 with mixed flags: n = 1 sets neither of
  // the first two, n = 6 sets both. Two progress fields swapped on the way to or from the text
  // would therefore show.
  for (AchievementProgressPlayerData* p :
       {&a.ProgressAchieGetPlant1, &a.ProgressAchieGetPlant2, &a.ProgressAchieGetPlant3,
        &a.ProgressVictoryStage, &a.ProgressUnlockSlot, &a.ProgressKillMiniBoss,
        &a.ProgressCompleteDailyMission, &a.ProgressWatchVideoAds}) {
    *p = {n * 10, n % 2 == 0, n % 3 == 0, true};
    ++n;
  }
  d.KeyEarn = 77;
  // The two research lines differ in level, time and state, so reading one into the other breaks
  // the comparison.
  d.LabResearch = {450, {30, 1200, LabResearchState::Cooldown}, {33, 0, LabResearchState::Leveling}};
  d.BestTotalDamage = 107.00000524520874;
  return d;
}

// Puts commas between the copies and none at the ends, since a trailing comma would not be valid
// JSON. A count of 0 gives an empty text.
std::string Repeat(const std::string& item, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i > 0 ? "," : "") + item;
  return out;
}

std::string Write(const GameData& data) {
  return WriteGameData(data, Missions());
}
// The result carries either Data or an Error, so tests assert on Data before they dereference it.
GameDataReadResult Read(std::string_view text) {
  return ReadGameData(text, Missions());
}

// ---- The stored text ----

TEST(GameDataText, NewPlayerRecordIsWrittenExactly) {
  // The eight achievement progress objects are still in their initial state in a new record, so
  // one text serves for all of them.
  const std::string progress = R"({"Quantity":0,"Done":false,"Claim":false,"Show":false})";
  // Builds one DailyMission entry. The definition is written out in full under Mission, the title
  // goes under both NameString and Name, and the progress under both _Quantity and Quantity. The
  // reader skips the nested definition, but the stored text still has to contain it, with the keys
  // in this order.
  const auto mission = [](int id, bool done, int quantity, int request, int rewardType, int target,
                          int reward) {
    const std::string name = "\"DAILY_MISSION_" + std::to_string(request + 1) + "\"";
    return "{\"ID\":" + std::to_string(id) + ",\"Done\":" + (done ? "true" : "false") +
           ",\"Claim\":false,\"_Quantity\":" + std::to_string(quantity) +
           ",\"Mission\":{\"NameString\":" + name + ",\"Request\":" + std::to_string(request) +
           ",\"RewardType\":" + std::to_string(rewardType) + ",\"Quantity\":" + std::to_string(target) +
           ",\"RewardQuantity\":" + std::to_string(reward) + ",\"Name\":" + name +
           "},\"Quantity\":" + std::to_string(quantity) + "}";
  };
  // clang-format off
  const std::string expected =
      std::string("{") +
      "\"Gold\":400.0,"
      "\"Gem\":0,"
      "\"HighestPlantLevel\":0,"
      "\"GridPlant\":[" + Repeat("-1", 12) + "],"
      "\"PlantBuyCount\":[" + Repeat("0", 70) + "],"
      "\"PlantVideoBuy\":[" + Repeat("false", 70) + "],"
      "\"CurrentStage\":0,"
      "\"SlotUnlockedCount\":5,"
      "\"DronePlantBought\":0,"
      "\"TimeOffline\":\"0001-01-01T00:00:00\","
      "\"OfflineRewardCount\":0,"
      "\"DidMeetBoss\":false,"
      "\"Angrying\":false,"
      "\"TimeAngry\":0,"
      "\"FastGening\":false,"
      "\"TimeFastGen\":0,"
      "\"DoubleRiching\":false,"
      "\"TimeDoubleRich\":0,"
      "\"AutoMergeing\":false,"
      "\"TimeAutoMerge\":0,"
      "\"SlowDowning\":false,"
      "\"TimeSlowDown\":0,"
      "\"SFXOn\":true,"
      "\"BGMOn\":true,"
      "\"VIBOn\":true,"
      "\"DoneHardTut\":false,"
      "\"DoneTrashTut\":false,"
      "\"DoneAngryTut\":false,"
      "\"AngryTutWave\":-1,"
      "\"AngryTutStage\":-1,"
      "\"DoneAngryTutStage\":0,"
      "\"DoneFastGenTut\":false,"
      "\"DoneDoubleRichTut\":false,"
      "\"DoneDoubleRichTutStage\":0,"
      "\"DoneAutoMergeTut\":false,"
      "\"FirstTimeUseAngry\":-1,"
      "\"CountLoseShowBtn\":0,"
      "\"ShowAutoMergeTut\":false,"
      "\"DoneLabTut\":false,"
      "\"DoneLabAutoTut\":false,"
      "\"LastOnlineDay\":187,"
      "\"AdsShowCount\":0,"
      "\"AdsShowTime\":0.0,"
      "\"SkipGemAds\":false,"
      "\"AdsUseCount\":0,"
      "\"BoostAngry\":0,"
      "\"BoostFastGen\":0,"
      "\"BoostDoubleRich\":0,"
      "\"BoostAutoMerge\":0,"
      "\"BoostSlowDown\":0,"
      "\"CanShowRate\":false,"
      "\"Rated\":false,"
      "\"ShowRateCount\":0,"
      "\"WinForShowRateCount\":0,"
      "\"CountWatchFreeGem\":0,"
      "\"TimeWatchFreeGem\":-1,"
      "\"CountWatchFreeGemMoneyTree\":0,"
      "\"TimeWatchFreeGemMoneyTree\":-1,"
      "\"TimeUnlockSlot\":-1,"
      "\"AutoPlantBornCount\":0,"
      "\"GoldenPlantBorn\":false,"
      "\"GoldenPlantTime\":0.0,"
      "\"TrackingLoseCount\":0,"
      "\"CanShowLoginReward\":false,"
      "\"TimeClaimLoginReward\":\"0001-01-01T00:00:00\","
      "\"LoginRewardDay7\":0,"
      "\"LoginRewardDay30\":0,"
      "\"FirstShowLoginReward\":false,"
      "\"X2WinRewardCount\":0,"
      "\"X2UnlockPlantRewardCount\":0,"
      "\"DailyMission\":[" +
      mission(0, true, 1, 0, 0, 1, 50) + "," + mission(2, false, 0, 2, 1, 3, 2) + "," +
      mission(4, false, 0, 4, 1, 3, 2) + "," + mission(6, false, 0, 6, 1, 3, 2) + "," +
      mission(8, false, 0, 8, 0, 1, 50) + "],"
      "\"Achievement\":{"
      "\"AchieGetPlantHighestID\":2,"
      "\"AchieGetPlantID1\":0,"
      "\"AchieGetPlantID2\":1,"
      "\"AchieGetPlantID3\":2,"
      "\"AchieGetPlantStar1\":0,"
      "\"AchieGetPlantStar2\":0,"
      "\"AchieGetPlantStar3\":0,"
      "\"AchieVictoryStageID\":0,"
      "\"AchieUnlockSlotID\":0,"
      "\"AchieKillMiniBossID\":0,"
      "\"AchieCompleteDailyMissionID\":0,"
      "\"AchieWatchVideoAdsID\":0,"
      "\"ProgressAchieGetPlant1\":" + progress + ","
      "\"ProgressAchieGetPlant2\":" + progress + ","
      "\"ProgressAchieGetPlant3\":" + progress + ","
      "\"ProgressVictoryStage\":" + progress + ","
      "\"ProgressUnlockSlot\":" + progress + ","
      "\"ProgressKillMiniBoss\":" + progress + ","
      "\"ProgressCompleteDailyMission\":" + progress + ","
      "\"ProgressWatchVideoAds\":" + progress + "},"
      "\"KeyEarn\":0,"
      "\"LabResearch\":{\"Water\":0,"
      "\"Auto\":{\"Level\":0,\"Time\":0,\"State\":0},"
      "\"Manual\":{\"Level\":0,\"Time\":0,\"State\":0}},"
      "\"BestTotalDamage\":0.0,"
      "\"LastOnlineYear\":0}";
  // clang-format on

  EXPECT_EQ(Write(NewPlayer()), expected);
}

// Equal records show that the reader takes back what the writer put out, and the second Write
// shows that the text is stable. The searches in between pin exact spellings, because a writer and
// a reader that agree on a wrong form would pass the round trip.
TEST(GameDataText, FullRecordRoundTripsToTheSameRecordAndText) {
  const GameData full = FullRecord();
  const std::string text = Write(full);
  EXPECT_NE(text.find(R"("Gold":1.0000000000000002E+30,)"), std::string::npos);
  // Written from the float itself. Widened to a double first, 0.3f would come out as
  // 0.30000001192092896.
  EXPECT_NE(text.find(R"("AdsShowTime":0.3,)"), std::string::npos);
  EXPECT_NE(text.find(R"("BestTotalDamage":107.00000524520874,)"), std::string::npos);
  // The closing brace in the pattern pins LastOnlineYear as the last key of the record.
  EXPECT_NE(text.find(R"("LastOnlineYear":2024})"), std::string::npos);
  // Half a second is written as .5 without trailing zeros, and Z marks the UTC kind.
  EXPECT_NE(text.find(R"("TimeClaimLoginReward":"2023-12-31T23:59:59.5Z")"), std::string::npos);
  // ID 40 has no definition to write out, so Mission becomes null while the progress is still
  // stored.
  EXPECT_NE(text.find(R"("_Quantity":6,"Mission":null,"Quantity":6})"), std::string::npos);

  const GameDataReadResult read = Read(text);
  ASSERT_TRUE(read.Data) << read.Error;
  // ID 40 loads without a note because reading does not judge mission IDs; RepairRecord does that
  // later.
  EXPECT_TRUE(read.Repairs.empty());
  EXPECT_EQ(*read.Data, full);
  EXPECT_EQ(read.Data->GoldenPlantTime, 7.038531e-26f);
  // Checked on its own, so the kind is covered whatever the comparison of two records looks at.
  EXPECT_EQ(read.Data->TimeOffline.Kind(), DateTimeKind::Local);
  EXPECT_EQ(Write(*read.Data), text);
}

// Also holds the float cases: a float widens to double exactly, so casting it back gives the same
// float.
struct NumberCase {
  double value;
  const char* text;
};

// Whole numbers get ".0" so they still read as fractional values. The change to exponent form
// depends on the digits needed as well as on size: 1e15 becomes "1E+15", while 1234567890123456
// with its sixteen digits stays plain. Small numbers change between 0.0001 and 0.00001, and
// exponents have at least two digits. JSON has no NaN or infinity, so both are written as 0.0.
TEST(GameDataText, DoublesUseShortestDigitsWithTheGeneralForm) {
  const NumberCase cases[] = {
      {400, "400.0"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1e14, "100000000000000.0"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1234567890123456.0"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {1e21, "1E+21"},
      {1.0000000000000002e+30, "1.0000000000000002E+30"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {5e-324, "5E-324"},
      {kNaN, "0.0"},
      {-kInf, "0.0"},
  };
  for (const NumberCase& c : cases) {
    // The function appends to its argument, so each case needs a fresh string.
    std::string out;
    AppendJsonDouble(out, c.value);
    EXPECT_EQ(out, c.text) << "for " << c.value;
  }
}

// Floats change to exponent form earlier than doubles: 1e7 gives "1E+07", while 1234567 and the
// eight-digit 16777216 stay plain. Formatting the widened value instead would print 0.1f as
// 0.10000000149011612.
TEST(GameDataText, FloatsUseSinglePrecisionDigits) {
  const NumberCase cases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {3.0f, "3.0"},
      {1234567.0f, "1234567.0"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216.0"},
      {7.038531e-26f, "7.038531E-26"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {kNaN, "0.0"},
  };
  for (const NumberCase& c : cases) {
    std::string out;
    AppendJsonFloat(out, static_cast<float>(c.value));
    EXPECT_EQ(out, c.text) << "for " << c.value;
  }
}

TEST(GameDataText, MissionTitlesAreEscapedAndTheTextStaysReadable) {
  // Valid UTF-8 such as the accented letter passes through unchanged, but the line separator
  // U+2028 is escaped. Bytes that are not valid UTF-8 are replaced one by one with U+FFFD: the
  // lone FF gives one replacement, the two bytes of a cut-off sequence give two. The output is
  // thus valid UTF-8 even when a title is not.
  const struct {
    std::string raw;
    std::string quoted;
  } cases[] = {
      {"Say \"hi\"\\", R"("Say \"hi\"\\")"}, {"a\nb\tc\x01", R"("a\nb\tc\u0001")"},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},    {"\xE2\x80\xA8", R"("\u2028")"},
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},    {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.raw);
    EXPECT_EQ(out, c.quoted);
  }

  std::vector<DailyMissionData> table = DefaultMissions();
  // Quotes, a line break and a backslash inside a title would end the string early or make the
  // whole text unreadable if they were written unescaped. The title itself is not read back, so
  // the record compares equal.
  table[0].NameString = "He said \"win\"\n\\";
  GameData data = NewPlayer();
  const GameDataReadResult read = ReadGameData(WriteGameData(data, table), table);
  ASSERT_TRUE(read.Data) << read.Error;
  EXPECT_EQ(*read.Data, data);
}

// ---- Reading ----

TEST(GameDataRead, OldRecordWithoutLateKeysKeepsConstructorValues) {
  // The grid has its full twelve entries, so no padding note can arise, and the other keys left
  // out are the subject of the test.
  const GameDataReadResult read =
      Read(R"({"Gold":123.5,"Gem":7,"GridPlant":[1,2,3,4,5,-1,-1,-1,-1,-1,-1,-1],"CurrentStage":3,)"
           R"("SlotUnlockedCount":6,"TimeOffline":"2019-05-01T08:30:00.25+02:00","SFXOn":false})");
  ASSERT_TRUE(read.Data) << read.Error;
  GameData expected;
  expected.Gold = 123.5;
  expected.Gem = 7;
  expected.GridPlant = {1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1};
  expected.CurrentStage = 3;
  expected.SlotUnlockedCount = 6;
  // Goes through the same parser as the reader, so the expectation does not depend on the time
  // zone of the machine.
  expected.TimeOffline = *DateTime::ParseIso8601("2019-05-01T08:30:00.25+02:00");
  expected.SFXOn = false;
  EXPECT_EQ(*read.Data, expected);
  EXPECT_EQ(read.Data->LabResearch, LabResearchPlayerData{});
  // The constructor sets 2 here, so a reader that zeroed missing keys would be caught.
  EXPECT_EQ(read.Data->Achievement.AchieGetPlantHighestID, 2);
  EXPECT_TRUE(read.Data->DailyMission.empty());
  // A missing key is normal in an old record and gets no note, unlike an array of the wrong
  // length.
  EXPECT_TRUE(read.Repairs.empty());
}

// Midnight of the first day at +05:00 is five hours before the earliest time that can be held in
// UTC, and 03:00 at +05:30:15 is also too early. Both have to settle at tick 0, because a date
// that fails to parse refuses the entire record. The second case also covers an offset with
// seconds.
TEST(GameDataRead, AnUnsetTimeWrittenWithAnEasternOffsetStillReads) {
  const GameDataReadResult read = Read(R"({"Gem":7,"TimeOffline":"0001-01-01T00:00:00+05:00",)"
                                       R"("TimeClaimLoginReward":"0001-01-01T03:00:00+05:30:15"})");
  ASSERT_TRUE(read.Data) << read.Error;
  EXPECT_EQ(read.Data->Gem, 7);
  EXPECT_EQ(read.Data->TimeOffline.ToUniversalTime().Ticks(), 0);
  EXPECT_EQ(read.Data->TimeClaimLoginReward.ToUniversalTime().Ticks(), 0);
}

// A skipped value has to be consumed exactly, whatever its depth, or the next key is misread. Gem
// follows a nested object that has an escaped quote in one of its strings. The stored Mission with
// its quantity of 999 is skipped as well, so the loaded entry equals a fresh one for ID 3.
TEST(GameDataRead, UnknownKeysAreSkippedAtEveryLevel) {
  const GameDataReadResult read =
      Read(R"( { "Future":{"a":[1,{"b":null}],"c":"\u00e9\"x"}, "Gem" : 5 , "Gone":[true,false,-1.5e3],)"
           R"("LabResearch":{"Water":9,"Pump":{"Level":3},"Auto":{"Level":2,"Speed":1.5}},)"
           R"("DailyMission":[{"ID":3,"Mission":{"Quantity":999,"Name":"x"},"Extra":[]}]} )");
  ASSERT_TRUE(read.Data) << read.Error;
  EXPECT_EQ(read.Data->Gem, 5);
  EXPECT_EQ(read.Data->LabResearch.Water, 9);
  EXPECT_EQ(read.Data->LabResearch.Auto.Level, 2);
  ASSERT_EQ(read.Data->DailyMission.size(), 1u);
  EXPECT_EQ(read.Data->DailyMission[0], DailyMissionPlayerData(3));
}

// Both keys set the same progress, so the later one wins, and Done is raised as soon as a value
// reaches the target. In the second case Quantity 3 sets Done, then _Quantity 1 replaces the
// number and Done stays. When Quantity comes before ID, the check against the target has to wait
// until the ID has been read.
TEST(GameDataRead, MissionQuantityKeysApplyInTextOrder) {
  // Mission 2 (use the angry booster) has the target 3.
  const struct {
    const char* entry;
    int quantity;
    bool done;
  } cases[] = {
      {R"({"ID":2,"_Quantity":1,"Quantity":3})", 3, true},
      {R"({"ID":2,"Quantity":3,"_Quantity":1})", 1, true},  // Done never clears
      {R"({"ID":2,"Done":false,"_Quantity":5})", 5, true},  // progress past the target is done, as saved next
      {R"({"Quantity":3,"ID":2})", 3, true},                // the target is found once the ID is known
      {R"({"Quantity":3,"ID":1})", 3, false},  // ... and it is mission 1's target, not mission 0's
      {R"({"ID":2,"Quantity":2})", 2, false},
      {R"({"ID":99,"Quantity":50})", 50, false},  // no definition to reach
  };
  for (const auto& c : cases) {
    const GameDataReadResult read = Read(std::string(R"({"DailyMission":[)") + c.entry + "]}");
    ASSERT_TRUE(read.Data) << c.entry << ": " << read.Error;
    ASSERT_EQ(read.Data->DailyMission.size(), 1u);
    EXPECT_EQ(read.Data->DailyMission[0].Quantity(), c.quantity) << c.entry;
    EXPECT_EQ(read.Data->DailyMission[0].Done, c.done) << c.entry;
  }
}

// Missing entries take the constructor's values, so the grid is padded with -1 (empty) and not
// with 0, which is a plant level. Surplus entries are cut from the end. A null object or list
// entry is survivable and noted, while a null number refuses the text, as the next test shows.
TEST(GameDataRead, ArraysOfTheWrongLengthAreFittedAndReported) {
  const GameDataReadResult read =
      Read(R"({"GridPlant":[4,4,4],"PlantVideoBuy":[true],"PlantBuyCount":[)" + Repeat("2", 72) +
           R"(],"DailyMission":[null,{"ID":1}],"Achievement":null})");
  ASSERT_TRUE(read.Data) << read.Error;
  const GameData& d = *read.Data;
  EXPECT_EQ(d.GridPlant, (std::array<int, 12>{4, 4, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_TRUE(d.PlantVideoBuy[0]);
  EXPECT_FALSE(d.PlantVideoBuy[1]);
  EXPECT_EQ(d.PlantBuyCount[69], 2);
  // Dropping the null closes the gap: the mission with ID 1 moves from index 1 to index 0, while
  // the note names the index in the text.
  ASSERT_EQ(d.DailyMission.size(), 1u);
  EXPECT_EQ(d.DailyMission[0].ID, 1);
  EXPECT_EQ(d.Achievement, AchievementPlayerData{});
  // The notes follow the order of the keys in the text, which is why PlantVideoBuy comes before
  // PlantBuyCount here.
  EXPECT_EQ(read.Repairs, (std::vector<std::string>{
                              "GridPlant had 3 entries, padded to 12",
                              "PlantVideoBuy had 1 entries, padded to 70",
                              "PlantBuyCount had 72 entries, cut to 70",
                              "DailyMission[0] was null, dropped",
                              "Achievement was null, kept its initial value",
                          }));
}

// One bad value refuses the whole text, and the error gives the path to it, such as
// DailyMission[1].Claim. Integers are judged by how they are written, so 3.0 is refused although
// its value is whole, and 2147483648 is one above the largest int. The hundred nested arrays are
// well-formed JSON and are refused for their depth alone.
TEST(GameDataRead, BrokenTextsAreRefusedWithTheirPlace) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "not JSON at offset 0"},
      {"{\"Gold\":", "not JSON at offset 8"},
      {"{\"Gold\":1,}", "not JSON"},
      {"{\"Gem\":01}", "not JSON"},
      {"{\"Gem\":1} {}", "text after the record"},
      {"garbage", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {R"({"Gold":"400"})", "Gold: expected a number, found a string"},
      {R"({"Gold":null})", "Gold: expected a number, found null"},
      {R"({"GridPlant":{"0":1}})", "GridPlant: expected an array, found an object"},
      {R"({"GridPlant":[1,"2"]})", "GridPlant[1]: expected an integer, found a string"},
      {R"({"Gem":1.5})", "Gem: expected an integer, found 1.5"},
      {R"({"Gem":3.0})", "Gem: expected an integer, found 3.0"},
      {R"({"Gem":2147483648})", "Gem: 2147483648 is out of the integer range"},
      {R"({"SFXOn":1})", "SFXOn: expected true or false, found a number"},
      {R"({"TimeOffline":"2024-13-01T00:00:00"})", "TimeOffline: not a date-time"},
      {R"({"TimeOffline":0})", "TimeOffline: expected a date-time text"},
      {R"({"Achievement":[]})", "Achievement: expected an object, found an array"},
      {R"({"LabResearch":{"Auto":{"State":1.5}}})", "LabResearch.Auto.State: expected an integer"},
      {R"({"DailyMission":[{"ID":1},7]})", "DailyMission[1]: expected an object"},
      {R"({"DailyMission":[{"ID":1},{"Claim":"yes"}]})", "DailyMission[1].Claim: expected true or false"},
      {"{\"Gold\":1,\"x\":\"a\nb\"}", "control character in a string"},
      {R"({"x":"\q"})", "bad escape"},
      {std::string(100, '[') + std::string(100, ']'), "nested too deeply"},
  };
  for (const auto& c : cases) {
    const GameDataReadResult read = Read(c.text);
    EXPECT_FALSE(read.Data) << c.text;
    // Searching for a part lets a row give just "not JSON" where the offset does not matter.
    EXPECT_NE(read.Error.find(c.error), std::string::npos) << c.text << " gave: " << read.Error;
  }
}

// A number too large for its type is not a reading error. 1e400 exceeds a double; -1e39 fits a
// double but not a float, whose limit is about 3.4e38. 1e-400 is too small for a double and
// becomes zero. The infinities stay in the record until RepairRecord turns them into 0.
TEST(GameDataRead, NumbersBeyondRangeReadAsInfinityForTheRepairToClear) {
  const GameDataReadResult read = Read(R"({"Gold":1e400,"GoldenPlantTime":-1e39,"BestTotalDamage":1e-400})");
  ASSERT_TRUE(read.Data) << read.Error;
  EXPECT_EQ(read.Data->Gold, kInf);
  EXPECT_EQ(read.Data->GoldenPlantTime, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(read.Data->BestTotalDamage, 0.0);
}

// Damaged copies of a real text: each is refused, or loads into a record whose own text reads back to
// the same text. Catches reads past the end and writer output that the reader cannot take.
TEST(GameDataRead, DamagedTextsNeverBreakTheReader) {
  const std::string text = Write(FullRecord());
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::string> damaged;
  // Starts with the empty text. Each cut loses at least the closing brace, so none of these load,
  // and the count checked at the end comes from the flipped bytes.
  for (size_t cut = 0; cut < text.size(); cut += 13) damaged.push_back(text.substr(0, cut));
  // Punctuation, digits and letters from the JSON keywords, plus a control character and two bytes
  // that are not valid UTF-8 alone, so flips hit structure, numbers, escapes and string decoding.
  const std::string bytes = "{}[]\",:0123456789.-eE+tfn\\u \x01\xC3\xFF";
  for (int i = 0; i < 400; ++i) {
    std::string copy = text;
    // May pick the byte that is already there, which leaves the text whole and simply counts as
    // loaded.
    copy[random() % copy.size()] = bytes[random() % bytes.size()];
    damaged.push_back(std::move(copy));
  }
  int loaded = 0;
  for (const std::string& sample : damaged) {
    // Includes the repair, so a flip that makes a number or an ID invalid must also end as a
    // record that can be written and read again. A refusal is an accepted outcome.
    const LoadedGameData first = LoadGameData(sample, Missions(), RecordLimits{});
    if (!first.Data) continue;
    ++loaded;
    const std::string again = Write(*first.Data);
    const LoadedGameData second = LoadGameData(again, Missions(), RecordLimits{});
    ASSERT_TRUE(second.Data) << second.Error << " for " << again;
    EXPECT_EQ(Write(*second.Data), again);
  }
  // Keeps the loop from passing without testing anything, as it would if the reader refused all
  // samples.
  EXPECT_GT(loaded, 50);  // the flips that land in values and names must still load
}

// ---- Repair ----

TEST(DailyMissionProgress, ReachingTheTargetMarksDoneForGood) {
  // Mission 2 has the target 3, so the steps are one below it, exactly on it, and back to zero.
  DailyMissionPlayerData mission(2);
  mission.SetQuantity(2, Missions());
  EXPECT_FALSE(mission.Done);
  mission.SetQuantity(3, Missions());
  EXPECT_TRUE(mission.Done);
  mission.SetQuantity(0, Missions());
  EXPECT_TRUE(mission.Done);
  EXPECT_EQ(mission.Quantity(), 0);
}

TEST(RecordRepair, AValidRecordIsLeftAlone) {
  GameData data = FullRecord();
  // ID 5 is known and not yet in the list, which holds 0, 1, 9 and 3. Without this change the
  // entry with ID 40 would be dropped. Its progress is left alone by the repair.
  data.DailyMission.back().ID = 5;  // was outside the table
  const GameData before = data;
  const RecordRepair repair = RepairRecord(data, RecordLimits{});
  EXPECT_TRUE(repair.Repairs.empty()) << RepairLogLine(repair.Repairs);
  EXPECT_FALSE(repair.RedrawDailyMissions);
  EXPECT_EQ(data, before);
}

// The replacement depends on the field. Stages, slot counts and lab levels go to the nearer bound,
// so stage 250 becomes 199. A bad grid entry becomes an empty slot. State values fall back to -1,
// so TimeUnlockSlot -7 gives -1 and not the lowest permitted -3. Infinity goes to 0, not to a
// maximum. Grid index 7 is locked because NewPlayer has five open slots.
TEST(RecordRepair, OutOfRangeValuesAreNormalisedAndNamed) {
  const struct {
    const char* name;
    std::function<void(GameData&)> spoil;
    std::function<bool(const GameData&)> repaired;
    // The full text of the single note expected; it has to change together with the wording in the
    // repair.
    const char* note;
  } cases[] = {
      {"grid level too high", [](GameData& d) { d.GridPlant[2] = 70; },
       [](const GameData& d) { return d.GridPlant[2] == -1; }, "GridPlant[2] 70 -> -1"},
      {"grid level negative", [](GameData& d) { d.GridPlant[0] = -5; },
       [](const GameData& d) { return d.GridPlant[0] == -1; }, "GridPlant[0] -5 -> -1"},
      {"plant on a locked slot", [](GameData& d) { d.GridPlant[7] = 4; },
       [](const GameData& d) { return d.GridPlant[7] == -1; }, "GridPlant[7] 4 on a locked slot -> -1"},
      {"stage too high", [](GameData& d) { d.CurrentStage = 250; },
       [](const GameData& d) { return d.CurrentStage == 199; }, "CurrentStage 250 -> 199"},
      {"stage negative", [](GameData& d) { d.CurrentStage = -3; },
       [](const GameData& d) { return d.CurrentStage == 0; }, "CurrentStage -3 -> 0"},
      {"no open slots", [](GameData& d) { d.SlotUnlockedCount = 0; },
       [](const GameData& d) { return d.SlotUnlockedCount == 5; }, "SlotUnlockedCount 0 -> 5"},
      {"too many slots", [](GameData& d) { d.SlotUnlockedCount = 20; },
       [](const GameData& d) { return d.SlotUnlockedCount == 12; }, "SlotUnlockedCount 20 -> 12"},
      {"negative gems", [](GameData& d) { d.Gem = -40; }, [](const GameData& d) { return d.Gem == 0; },
       "Gem -40 -> 0"},
      {"NaN gold", [](GameData& d) { d.Gold = kNaN; }, [](const GameData& d) { return d.Gold == 0; },
       "Gold NaN -> 0"},
      {"infinite damage", [](GameData& d) { d.BestTotalDamage = kInf; },
       [](const GameData& d) { return d.BestTotalDamage == 0; }, "BestTotalDamage inf -> 0"},
      {"NaN float", [](GameData& d) { d.GoldenPlantTime = std::nanf(""); },
       [](const GameData& d) { return d.GoldenPlantTime == 0; }, "GoldenPlantTime NaN -> 0"},
      {"negative stock", [](GameData& d) { d.BoostAngry = -2; },
       [](const GameData& d) { return d.BoostAngry == 0; }, "BoostAngry -2 -> 0"},
      {"negative buy count", [](GameData& d) { d.PlantBuyCount[9] = -1; },
       [](const GameData& d) { return d.PlantBuyCount[9] == 0; }, "PlantBuyCount[9] -1 -> 0"},
      {"slot unlock state below -3", [](GameData& d) { d.TimeUnlockSlot = -7; },
       [](const GameData& d) { return d.TimeUnlockSlot == -1; }, "TimeUnlockSlot -7 -> -1"},
      {"sentinel below -1", [](GameData& d) { d.FirstTimeUseAngry = -9; },
       [](const GameData& d) { return d.FirstTimeUseAngry == -1; }, "FirstTimeUseAngry -9 -> -1"},
      {"week left at 7", [](GameData& d) { d.LoginRewardDay7 = 7; },
       [](const GameData& d) { return d.LoginRewardDay7 == 0; }, "LoginRewardDay7 7 -> 0"},
      {"achievement count negative", [](GameData& d) { d.Achievement.ProgressKillMiniBoss.Quantity = -1; },
       [](const GameData& d) { return d.Achievement.ProgressKillMiniBoss.Quantity == 0; },
       "Achievement.ProgressKillMiniBoss.Quantity -1 -> 0"},
      {"negative star", [](GameData& d) { d.Achievement.AchieGetPlantStar2 = -1; },
       [](const GameData& d) { return d.Achievement.AchieGetPlantStar2 == 0; },
       "Achievement.AchieGetPlantStar2 -1 -> 0"},
      {"lab level past the table", [](GameData& d) { d.LabResearch.Auto.Level = 80; },
       [](const GameData& d) { return d.LabResearch.Auto.Level == 59; }, "LabResearch.Auto.Level 80 -> 59"},
      {"research running at the last level",
       [](GameData& d) {
         // 59 is the last level, so no research can be running there. The repair clears the state
         // and the remaining 300 together but gives one note, which names State.
         d.LabResearch.Manual = {59, 300, LabResearchState::Cooldown};
       },
       [](const GameData& d) {
         // The omitted state takes its initial value, 0, which is what the repair has to restore.
         return d.LabResearch.Manual == LabResearchPlayerSingleData{59, 0};
       },
       "LabResearch.Manual.State 1 at the last level -> 0"},
      {"unknown lab state", [](GameData& d) { d.LabResearch.Auto.State = static_cast<LabResearchState>(7); },
       [](const GameData& d) { return d.LabResearch.Auto.State == LabResearchState::Waiting; },
       "LabResearch.Auto.State 7 -> 0"},
      {"negative water", [](GameData& d) { d.LabResearch.Water = -3; },
       [](const GameData& d) { return d.LabResearch.Water == 0; }, "LabResearch.Water -3 -> 0"},
  };
  for (const auto& c : cases) {
    // A fresh record per case, so one spoiled value cannot add a note to the next.
    GameData data = NewPlayer();
    c.spoil(data);
    const RecordRepair repair = RepairRecord(data, RecordLimits{});
    EXPECT_TRUE(c.repaired(data)) << c.name;
    // Comparing the whole list also fails when the repair reports a second field that was fine.
    EXPECT_EQ(repair.Repairs, std::vector<std::string>{c.note}) << c.name;
    // Correcting a value does not ask for new missions; the flag is raised when missions are
    // dropped.
    EXPECT_FALSE(repair.RedrawDailyMissions) << c.name;
  }
}

// A count at the largest int would overflow on the next increment. The cap of one billion leaves
// room for more than another billion. The tutorial stage fields and FirstTimeUseAngry are capped
// at 199, the same bound as CurrentStage, while AchieVictoryStageID takes the large cap.
TEST(RecordRepair, CountsAtTheTopOfTheIntRangeComeDownToTheirCaps) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kCap = 1'000'000'000;
  const struct {
    // Also the start of the expected note, so it has to match the repair's own wording. The
    // mission is named by its ID 2 although it sits at index 1.
    const char* name;
    // Returns a reference so that one accessor both plants the value and reads the result. The
    // lambdas need the explicit int& return type, since without it they would return a copy.
    std::function<int&(GameData&)> field;
    int cap;
  } cases[] = {
      {"AutoPlantBornCount", [](GameData& d) -> int& { return d.AutoPlantBornCount; }, kCap},
      {"TrackingLoseCount", [](GameData& d) -> int& { return d.TrackingLoseCount; }, kCap},
      {"CountLoseShowBtn", [](GameData& d) -> int& { return d.CountLoseShowBtn; }, kCap},
      {"KeyEarn", [](GameData& d) -> int& { return d.KeyEarn; }, kCap},
      {"Gem", [](GameData& d) -> int& { return d.Gem; }, kCap},
      {"PlantBuyCount[3]", [](GameData& d) -> int& { return d.PlantBuyCount[3]; }, kCap},
      {"TimeAngry", [](GameData& d) -> int& { return d.TimeAngry; }, kCap},
      {"LabResearch.Water", [](GameData& d) -> int& { return d.LabResearch.Water; }, kCap},
      {"TimeUnlockSlot", [](GameData& d) -> int& { return d.TimeUnlockSlot; }, kCap},
      {"Achievement.ProgressKillMiniBoss.Quantity",
       [](GameData& d) -> int& { return d.Achievement.ProgressKillMiniBoss.Quantity; }, kCap},
      {"Achievement.AchieVictoryStageID",
       [](GameData& d) -> int& { return d.Achievement.AchieVictoryStageID; }, kCap},
      {"DailyMission ID 2 _Quantity", [](GameData& d) -> int& { return d.DailyMission[1]._Quantity; }, kCap},
      {"AngryTutWave", [](GameData& d) -> int& { return d.AngryTutWave; }, kCap},
      {"AngryTutStage", [](GameData& d) -> int& { return d.AngryTutStage; }, 199},
      {"DoneAngryTutStage", [](GameData& d) -> int& { return d.DoneAngryTutStage; }, 199},
      {"DoneDoubleRichTutStage", [](GameData& d) -> int& { return d.DoneDoubleRichTutStage; }, 199},
      {"FirstTimeUseAngry", [](GameData& d) -> int& { return d.FirstTimeUseAngry; }, 199},
  };
  for (const auto& c : cases) {
    GameData data = NewPlayer();
    c.field(data) = kTop;
    const RecordRepair repair = RepairRecord(data, RecordLimits{});
    EXPECT_EQ(c.field(data), c.cap) << c.name;
    EXPECT_EQ(repair.Repairs,
              std::vector<std::string>{std::string(c.name) + " 2147483647 -> " + std::to_string(c.cap)});
  }
}

// Some negatives are states and not errors. TimeUnlockSlot may be anything from -3 up, and
// TimeWatchFreeGem keeps -5, whereas the previous tests pull FirstTimeUseAngry from -9 to -1.
// Clamping all negatives to zero would lose these states.
TEST(RecordRepair, MeaningfulNegativesAreKept) {
  for (int unlock : {-3, -2, -1, 0}) {
    GameData data = NewPlayer();
    data.TimeUnlockSlot = unlock;
    data.TimeWatchFreeGem = -5;
    data.AngryTutWave = -1;
    EXPECT_TRUE(RepairRecord(data, RecordLimits{}).Repairs.empty()) << unlock;
    EXPECT_EQ(data.TimeUnlockSlot, unlock);
    EXPECT_EQ(data.TimeWatchFreeGem, -5);
  }
}

// After the edits the IDs are 0, 12, -1, 0 and 8. Known IDs end at 11, and of a repeated ID the
// earlier entry stays, here the one already marked done. The repair does not refill the list: two
// entries remain and RedrawDailyMissions tells the caller to draw again.
TEST(RecordRepair, BadMissionsAreDroppedAndTheDayRedrawn) {
  GameData data = NewPlayer();
  data.DailyMission[1].ID = 12;
  data.DailyMission[2].ID = -1;
  data.DailyMission[3].ID = 0;  // repeats the login mission
  const RecordRepair repair = RepairRecord(data, RecordLimits{});
  ASSERT_EQ(data.DailyMission.size(), 2u);
  EXPECT_EQ(data.DailyMission[0].ID, 0);
  EXPECT_TRUE(data.DailyMission[0].Done);
  EXPECT_EQ(data.DailyMission[1].ID, 8);
  EXPECT_TRUE(repair.RedrawDailyMissions);
  EXPECT_EQ(repair.Repairs, (std::vector<std::string>{"DailyMission ID 12 unknown, dropped",
                                                      "DailyMission ID -1 unknown, dropped",
                                                      "DailyMission ID 0 repeated, dropped"}));
}

TEST(RecordRepair, LoadingRepairsAfterReadingAndWritesOneLogLine) {
  std::string text = Write(NewPlayer());
  const std::string grid = "\"GridPlant\":[" + Repeat("-1", 12) + "]";
  // The search text has to match the writer's output exactly; if it were not found, replace would
  // throw. The two entries make the reader pad the grid, and 99 is left for the repair.
  text.replace(text.find(grid), grid.size(), R"("GridPlant":[99,3])");
  const RecordLimits limits;
  const LoadedGameData loaded = LoadGameData(text, Missions(), limits);
  ASSERT_TRUE(loaded.Data) << loaded.Error;
  EXPECT_EQ(loaded.Data->GridPlant[0], -1);
  // 3 is a valid level on an open slot, so it survives beside the bad entry.
  EXPECT_EQ(loaded.Data->GridPlant[1], 3);
  EXPECT_FALSE(loaded.RedrawDailyMissions);
  // The notes of the reader come before those of the repair, because a value can be judged only
  // after the grid has its full length.
  EXPECT_EQ(RepairLogLine(loaded.Repairs),
            "Saved record repaired: GridPlant had 2 entries, padded to 12; GridPlant[0] 99 -> -1");
  // No notes give an empty text, without the opening words.
  EXPECT_EQ(RepairLogLine({}), "");

  // A value of the wrong type ends the loading before any repair: there is no record, and the
  // reader's error is passed on unchanged.
  const LoadedGameData refused = LoadGameData("{\"Gem\":\"many\"}", Missions(), limits);
  EXPECT_FALSE(refused.Data);
  EXPECT_EQ(refused.Error, "Gem: expected an integer, found a string");
}

}  // namespace

// Defined down here because it needs Write from the namespace above, while its declaration at the
// top comes ahead of the tests that compare records.
static void PrintTo(const GameData& data, std::ostream* os) {
  *os << Write(data);
}
