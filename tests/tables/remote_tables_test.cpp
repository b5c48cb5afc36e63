// The tables' start routine against scripted services: defaults, fetch outcomes, late values, push gifts
// and tokens.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_prefs.h"
#include "tables/game_play_resource.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_remote_services.h"

namespace {

// Stage data whose first stage has a single zombie per wave: easy to tell from the built-in one.
std::string OneZombieStages() {
  // Starting from the built-in document keeps the other fields valid, so the result is accepted as
  // stage data. The loop changes each stage by reference, not only the first.
  nlohmann::json doc = nlohmann::json::parse(*BuiltinDocument("StageData"));
  for (auto& stage : doc) stage["WaveData"] = {1};
  return doc.dump();
}

// Drives the component through fakes: the test decides when a fetch ends or a message arrives,
// then runs a frame for the result to take effect. Tests that need a fresh start call Build()
// again, which points the members below at the new objects.
class RemoteTablesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Build();
  }
  // The services are in place before Awake, as the boot scene's builder leaves them.
  void Build() {
    // Holds Awake back until EndConstruction(). Defaults are registered by the time Build()
    // returns, so services assigned any later would miss that step.
    engine->BeginConstruction();
    object = GameObject::Create("GamePlayResource");
    gpr = object->AddComponent<GamePlayResource>();
    auto ownedConfig = std::make_unique<FakeRemoteConfig>();
    auto ownedPush = std::make_unique<FakePush>();
    // The raw pointers are taken before the moves below, which leave the local owners empty. From
    // then on the component owns the fakes.
    config = ownedConfig.get();
    push = ownedPush.get();
    gpr->RemoteConfig = std::move(ownedConfig);
    gpr->Push = std::move(ownedPush);
    // Must equal the sender that Deliver() uses by default, or its messages would be refused.
    gpr->PushSender = "gifts";
    engine->EndConstruction();
  }
  // Start, the dependency check's answer, and the fetch started.
  void StartUp() {
    // A failed assertion below leaves only this helper, not the test that called it, so the first
    // failure reported is the one to read.
    Frames(2);
    ASSERT_TRUE(gpr->CheckDependenciesDone);
    ASSERT_TRUE(config->FetchInFlight());
  }
  // The result is put in place before the fetch completes, because the completion reads it. Both
  // times are filled for every outcome, so a test can tell from the log which one was used.
  void Finish(LastFetchStatus status, FetchFailureReason reason = FetchFailureReason::Unknown,
              FetchTaskState task = FetchTaskState::Completed) {
    config->NextInfo.LastFetchStatus = status;
    config->NextInfo.LastFetchFailureReason = reason;
    config->NextInfo.ThrottledEndTime = "2026-03-10T12:01:00.0000000Z";
    config->NextInfo.FetchTime = "2026-03-10T12:00:00.0000000Z";
    config->CompleteFetch(task);
    Frames(1);
  }
  // Calls the handler as a push service would, then runs a frame because the handler only queues.
  // The id is the same for each delivery and later ones still take effect, so dropping repeats is
  // not done by the tables.
  void Deliver(std::map<std::string, std::string> data, std::string from = "gifts") {
    push->OnMessage(PushMessage{std::move(from), "m-1", std::move(data)});
    Frames(1);
  }
  // The order is that of the keys AngryBoostQty, FastGenQty, AutoMergeQty, DoubleRichQty and
  // GemQty; the expected lists in the tests depend on it.
  std::vector<int> Gift() const {
    return {gpr->RemoteNotiABQty, gpr->RemoteNotiFGQty, gpr->RemoteNotiAMQty, gpr->RemoteNotiDRQty,
            gpr->RemoteNotiGemQty};
  }

  GameObject* object = nullptr;
  GamePlayResource* gpr = nullptr;
  FakeRemoteConfig* config = nullptr;
  FakePush* push = nullptr;
};

TEST_F(RemoteTablesTest, DefaultsAreRegisteredOncePerInstallationInTheirOrder) {
  // No frame has run yet, so the defaults were registered while the component was being built.
  ASSERT_EQ(config->DefaultsCalls.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : config->DefaultsCalls[0]) {
    keys.push_back(key);
    EXPECT_EQ(value, *BuiltinDocument(key)) << key;
  }
  // Comparing whole lists catches a missing, extra or moved key. A new default has to be added
  // here at its place in the order.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"BoosterConfig", "AdsConfig", "SkillChance", "UnlockSlot", "StageData",
                                      "LevelRewardDatabase", "EnemyDatabase", "PlantDatabase", "PlantRange",
                                      "DailyLoginData", "LogEvent", "DailyMissionData", "AchievementData",
                                      "UnlockButtonConfig", "MapData", "FlipFlop", "LabResearchData"}));
  EXPECT_EQ(GamePrefs::GetInt(Constants::PP_DEFAULT_REMOTE_CONFIG), 1);

  // The next start of the same installation registers nothing.
  GameObject::Destroy(object);
  Frames(1);
  // The engine keeps running, so the mark in the preferences survives, and `config` now points to
  // a new fake. Its empty list therefore speaks for the second start alone.
  Build();
  EXPECT_TRUE(config->DefaultsCalls.empty());
}

TEST_F(RemoteTablesTest, EveryFetchOutcomeEndsLoadedAndOnlySuccessTakesTheRemoteValues) {
  // `remote` sets two expectations: whether the values are activated, and whether the first stage
  // ends up with the single zombie wave.
  struct Case {
    LastFetchStatus status;
    FetchFailureReason reason;
    FetchTaskState task;
    std::vector<std::string> lines;
    bool remote;
  } cases[] = {
      {LastFetchStatus::Success,
       FetchFailureReason::Unknown,
       FetchTaskState::Completed,
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2026-03-10T12:00:00.0000000Z)."},
       true},
      {LastFetchStatus::Failure,
       FetchFailureReason::Throttled,
       FetchTaskState::Faulted,
       {"Fetch encountered an error.", "Fetch throttled until 2026-03-10T12:01:00.0000000Z"},
       false},
      {LastFetchStatus::Failure,
       FetchFailureReason::Error,
       FetchTaskState::Faulted,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       false},
      {LastFetchStatus::Pending,
       FetchFailureReason::Unknown,
       FetchTaskState::Canceled,
       {"Fetch canceled.", "Latest Fetch call still pending."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // Each outcome needs its own engine and component, since tables already loaded in one case
    // would hide what the next one does.
    StartEngine();
    log.Clear();
    Build();
    // The remote document is on offer in the failing cases too, so finding the built-in stage
    // there shows that it was left alone, not that it was absent.
    config->Fetched = {{"StageData", OneZombieStages()}};
    StartUp();
    EXPECT_FALSE(gpr->DataLoaded);
    Finish(c.status, c.reason, c.task);
    EXPECT_TRUE(gpr->DataLoaded);
    EXPECT_TRUE(log.Contains("Fetching data...FetchComplete"));
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(config->Activations, c.remote ? 1 : 0);
    EXPECT_EQ(gpr->GetStageData(0).WaveData == std::vector<int>{1}, c.remote);
  }
}

TEST_F(RemoteTablesTest, ValuesArrivingAfterPlayStartedAreLeftForTheNextLaunch) {
  StartUp();
  // The boot scene gave up waiting: the gameplay scene starts on the built-in tables.
  gpr->PrepareGameplay();
  ASSERT_TRUE(gpr->DataLoaded);
  const std::vector<int> builtinWaves = gpr->GetStageData(0).WaveData;
  // Addresses are kept besides the values because a reload of the same documents would give equal
  // rows. Only a changed address would reveal it.
  const StageData* row = &gpr->StageDatas[0];
  const PlantData* plant = &gpr->PlantDatas[0];

  config->Fetched = {{"StageData", OneZombieStages()}, {"FlipFlop", "1"}};
  // The fetch itself succeeds, so what keeps the values out is that gameplay has already been
  // prepared.
  Finish(LastFetchStatus::Success);
  EXPECT_EQ(gpr->GetStageData(0).WaveData, builtinWaves);
  EXPECT_FALSE(gpr->FlipFlop);
  EXPECT_EQ(&gpr->StageDatas[0], row);
  EXPECT_EQ(&gpr->PlantDatas[0], plant);
  EXPECT_TRUE(log.Contains("the remote values are left for the next launch"));

  // A late offline load during play changes nothing either.
  gpr->SyncRemoteData(true);
  EXPECT_EQ(&gpr->StageDatas[0], row);
}

// The boot scene's fallback loads the built-ins; a fetch that then fails or hangs must not read them again.
TEST_F(RemoteTablesTest, AFailedFetchAfterTheFallbackReadsNothingAgain) {
  for (LastFetchStatus status : {LastFetchStatus::Failure, LastFetchStatus::Pending}) {
    SCOPED_TRACE(static_cast<int>(status));
    StartEngine();
    Build();
    StartUp();
    // Stands in for the boot scene's fallback: the offline load fills the tables while the fetch
    // is still open.
    gpr->SyncRemoteData(true);
    ASSERT_TRUE(gpr->DataLoaded);
    const StageData* row = &gpr->StageDatas[0];
    // The fallback has logged its own load, so the log is emptied to leave only what the late
    // outcome writes.
    log.Clear();
    Finish(status, FetchFailureReason::Error, FetchTaskState::Faulted);
    EXPECT_EQ(&gpr->StageDatas[0], row) << "the tables were not replaced";
    for (const Logging::LogLine& line : log.Lines()) EXPECT_NE(line.text, "SyncRemoteData");
    EXPECT_TRUE(log.Contains("the built-in documents are not read again"));
  }
}

TEST_F(RemoteTablesTest, TheGameplaySceneNeverStartsWithoutEveryTable) {
  StartUp();  // the fetch never ends
  // Has to load the built-in tables itself, because at this point neither a fetch result nor the
  // fallback has done so.
  gpr->PrepareGameplay();
  EXPECT_TRUE(gpr->DataLoaded);
  EXPECT_EQ(gpr->StageDatas, BuiltinBalanceDocuments().StageDatas);
  EXPECT_EQ(gpr->PlantDatas.size(), 70u);
}

TEST_F(RemoteTablesTest, MissingServicesOrDependenciesOnlyLogAndLoadingGoesOn) {
  // Set before StartUp(), whose frames run the check. StartUp() also asserts that a fetch is under
  // way, so a failed check must not stop the loading.
  config->DependencyStatus = 3;
  StartUp();
  EXPECT_TRUE(log.ContainsError("Could not resolve all dependencies: 3"));
  Finish(LastFetchStatus::Failure, FetchFailureReason::Error);
  EXPECT_TRUE(gpr->DataLoaded);

  StartEngine();
  // Added without services. From here on `gpr`, `config` and `push` belong to the engine before
  // and must not be used.
  GamePlayResource* bare = GameObject::Create("GamePlayResource")->AddComponent<GamePlayResource>();
  Frames(2);
  EXPECT_TRUE(bare->CheckDependenciesDone);
  EXPECT_TRUE(bare->DataLoaded);
}

TEST_F(RemoteTablesTest, PushHandlersOnlyQueueToTheMainThread) {
  StartUp();
  std::thread::id shownOn;
  gpr->OnRemoteNotiPending.AddListener([&] { shownOn = std::this_thread::get_id(); });
  // Joining before the checks makes sure that both handlers have returned. What is still unset
  // afterwards was therefore queued, not merely late.
  std::thread([&] {
    push->OnMessage(PushMessage{"gifts", "m-1", {{"GemQty", "5"}}});
    push->OnToken("token-1");
  }).join();
  EXPECT_FALSE(gpr->RemoteNoti);
  EXPECT_FALSE(GamePrefs::HasKey(Constants::PP_PUSH_TOKEN));
  Frames(1);
  EXPECT_TRUE(gpr->RemoteNoti);
  EXPECT_EQ(Gift(), (std::vector<int>{0, 0, 0, 0, 5}));
  // The listener ran on the test's own thread although the message came from another, so listeners
  // may touch game objects.
  EXPECT_EQ(shownOn, std::this_thread::get_id());
  EXPECT_TRUE(log.Contains("From: gifts"));
  EXPECT_TRUE(log.Contains("Message ID: m-1"));
}

TEST_F(RemoteTablesTest, AMessageReplacesAllFiveQuantitiesOrIsRefusedWhole) {
  StartUp();
  Deliver({{"AngryBoostQty", "3"},
           {"FastGenQty", "2"},
           {"AutoMergeQty", "1"},
           {"DoubleRichQty", "4"},
           {"GemQty", "7"}});
  ASSERT_EQ(Gift(), (std::vector<int>{3, 2, 1, 4, 7}));
  // Cleared by hand, so that the next check proves the new message raised the flag again.
  gpr->RemoteNoti = false;  // shown and paid

  // Only the gems: the boosters of the gift before are not paid again.
  Deliver({{"GemQty", "5"}, {"Campaign", "spring"}});
  EXPECT_TRUE(gpr->RemoteNoti);
  EXPECT_EQ(Gift(), (std::vector<int>{0, 0, 0, 0, 5}));
  // 1000 and 50 are the highest amounts accepted here; 1001 and 51 are refused below. "007" is
  // read as decimal 7, and the two keys left out become 0.
  Deliver({{"GemQty", "1000"}, {"AngryBoostQty", "50"}, {"DoubleRichQty", "007"}});
  EXPECT_EQ(Gift(), (std::vector<int>{50, 0, 0, 7, 1000}));

  // Amounts must be plain digits within range: signs, decimals, spaces, trailing letters, hex and
  // overflow are refused. In the second row the gems are fine and the booster is one too many, so
  // the whole message must fall.
  struct Refused {
    std::map<std::string, std::string> data;
    std::string from = "gifts";
  } refused[] = {
      {{{"GemQty", "1001"}}},
      {{{"GemQty", "5"}, {"AngryBoostQty", "51"}}},
      {{{"FastGenQty", "-1"}}},
      {{{"AutoMergeQty", "2.0"}}},
      {{{"DoubleRichQty", ""}}},
      {{{"GemQty", " 5"}}},
      {{{"GemQty", "5x"}}},
      {{{"GemQty", "0x10"}}},
      {{{"GemQty", "99999999999999999999"}}},
      {{{"GemQty", "5"}}, "someone-else"},
      {{{"GemQty", "5"}}, ""},
  };
  for (const Refused& r : refused) {
    // Labels the case with the value of the last key in sorted order. For the row with two keys
    // that is the 5 of GemQty, not the 51.
    SCOPED_TRACE(r.from + (r.data.empty() ? "" : " " + r.data.rbegin()->second));
    const size_t errors = log.ErrorCount();
    Deliver(r.data, r.from);
    // One error for each refusal. The amounts compared next are those of the last accepted
    // message, which have to outlast the whole loop.
    EXPECT_EQ(log.ErrorCount(), errors + 1);
    EXPECT_EQ(Gift(), (std::vector<int>{50, 0, 0, 7, 1000})) << "a refused message changes nothing";
  }
}

TEST_F(RemoteTablesTest, NoSenderConfiguredRefusesEveryMessage) {
  // An empty setting and an empty sender would be equal in a simple comparison, so this pins down
  // that no setting means no messages.
  gpr->PushSender.clear();
  StartUp();
  Deliver({{"GemQty", "5"}}, "");
  EXPECT_FALSE(gpr->RemoteNoti);
  EXPECT_TRUE(log.ContainsError("not from the configured sender"));
}

TEST_F(RemoteTablesTest, TheSameTokenIsReportedOnceAndWaitsForSomeoneToReportTo) {
  StartUp();
  std::vector<std::string> reported;
  push->OnToken("token-1");  // during boot: nobody reports yet
  Frames(1);
  EXPECT_FALSE(GamePrefs::HasKey(Constants::PP_PUSH_TOKEN));

  gpr->OnPushToken.AddListener([&](const std::string& token) { reported.push_back(token); });
  // Hands over the token that has waited since boot. The same token arriving again right after it
  // must not be reported twice.
  gpr->ReportPushToken();
  push->OnToken("token-1");
  Frames(1);
  // Three tokens queued for one frame: the first is reported, its repeat is dropped, and the one
  // with a space and a line break is refused without replacing the saved token.
  push->OnToken("token-2");
  push->OnToken("token-2");
  push->OnToken("bad token\n");
  Frames(1);
  EXPECT_EQ(reported, (std::vector<std::string>{"token-1", "token-2"}));
  EXPECT_EQ(GamePrefs::GetString(Constants::PP_PUSH_TOKEN), "token-2");
  EXPECT_TRUE(log.ContainsError("Push token refused"));
}

}  // namespace
