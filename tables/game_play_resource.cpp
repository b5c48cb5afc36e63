// Loading, validating and deriving the balance tables, their remote replacement, push gifts and tokens,
// and the stage rewards read from the tables.
#include "tables/game_play_resource.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/game_prefs.h"
#include "engine/log.h"
#include "engine/net/main_thread_queue.h"
#include "shell/language.h"
#include "tables/derived_tables.h"
#include "tables/push_message.h"

namespace {

// Upper limit handed to the plain-text check in OnTokenReceived, so an oversized token is dropped
// before it can reach the preferences.
constexpr size_t kMaxTokenBytes = 4096;

// The registered defaults, in the order they are registered; keys without one are left out.
constexpr std::array<std::string_view, 17> kDefaultKeys = {
    "BoosterConfig",   "AdsConfig",           "SkillChance",   "UnlockSlot",
    "StageData",       "LevelRewardDatabase", "EnemyDatabase", "PlantDatabase",
    "PlantRange",      "DailyLoginData",      "LogEvent",      "DailyMissionData",
    "AchievementData", "UnlockButtonConfig",  "MapData",       "FlipFlop",
    "LabResearchData"};

}  // namespace

// Only the document fields are assigned here, through the base-class part of the object. The rows
// derived from them are built right after, so stage rewards can be computed before any load has
// run.
GamePlayResource::GamePlayResource() {
  // The built-in tables are in force until a load replaces them.
  static_cast<BalanceDocuments&>(*this) = BuiltinBalanceDocuments();
  InitDataPlants();
  InitDataEnemies();
  for (int i = 0; i < kBossIcons; ++i) SrIconEnemy.push_back("icon_boss_" + std::to_string(i));
}

// Must run after every change to the PlantDatabase field, because the rows are multiplied out
// copies and do not follow it. The list is cleared and refilled, so references to its rows do not
// survive the call.
void GamePlayResource::InitDataPlants() {
  BuildPlantDatas(PlantDatabase, PlantDatas);
}

// All three lists are filled in one loop and end up the same length, so one zombie level indexes
// any of them.
void GamePlayResource::InitDataEnemies() {
  BuildEnemyDatas(EnemyDatabase, EnemyDatas, EnemyMBDatas, EnemyBDatas);
}

// Replaces the raw document only. The derived rows still reflect the old one until the caller runs
// both InitData methods.
bool GamePlayResource::ApplyDocument(std::string_view remoteKey, std::string_view text) {
  if (auto refusal = LoadDocumentInto(*this, remoteKey, text)) {
    Debug::LogError("Balance document \"" + std::string(remoteKey) +
                    "\" refused, the tables in force stay: " + *refusal);
    return false;
  }
  return true;
}

// A refused text returns before the rebuild, leaving rows and documents matching. On success both
// row sets are rebuilt whichever key was loaded.
bool GamePlayResource::LoadDocument(std::string_view remoteKey, std::string_view text) {
  if (!ApplyDocument(remoteKey, text)) return false;
  InitDataPlants();
  InitDataEnemies();
  return true;
}

void GamePlayResource::Awake() {
  LoadRemoteDefaults();
}

void GamePlayResource::Start() {
  StartCoroutine(IStart(), "IStart");
}

// The stored flag limits registration to one run per set of preferences. Each listed key must have
// a built-in text, since the optional is dereferenced without a test.
void GamePlayResource::LoadRemoteDefaults() {
  if (GamePrefs::HasKey(Constants::PP_DEFAULT_REMOTE_CONFIG)) return;
  GamePrefs::SetInt(Constants::PP_DEFAULT_REMOTE_CONFIG, 1);
  if (!RemoteConfig) return;
  std::vector<std::pair<std::string, std::string>> defaults;
  for (std::string_view key : kDefaultKeys) defaults.emplace_back(key, *BuiltinDocument(key));
  RemoteConfig->SetDefaults(std::move(defaults));
}

// The wait ends when the dependency check has reported, not when the tables are loaded; a fetch
// may still be running then.
Routine GamePlayResource::IStart() {
  Language::ChangeLanguage(Languages::en);  // before any label of either scene shows
  CheckDependencies();
  co_await Until([this] { return CheckDependenciesDone; });
}

void GamePlayResource::CheckDependencies() {
  if (!RemoteConfig) {
    OnDependenciesChecked(-1);
    return;
  }
  // The answer may arrive on another thread or after this object is gone. It is therefore posted
  // to the main thread, and the handle is tested there before any member is touched.
  RemoteConfig->CheckDependencies(
      [this, life = handle(), sender = MainThreadQueue::Current().GetSender()](int status) {
        sender.Post([this, life, status] {
          if (life.IsValid()) OnDependenciesChecked(status);
        });
      });
}

// A failed check is logged but does not stop the start-up: push is still subscribed and the fetch
// step still runs, which loads the built-in tables when there is no remote service.
void GamePlayResource::OnDependenciesChecked(int status) {
  if (status != 0) Debug::LogError("Could not resolve all dependencies: " + std::to_string(status));
  CheckDependenciesDone = true;
  if (Push) {
    // The service may call from any thread: the handlers only queue to the main thread.
    auto sender = MainThreadQueue::Current().GetSender();
    // Message and token are captured by value, because the posted call runs after the service's
    // references may have ended.
    Push->Subscribe(
        [this, life = handle(), sender](const PushMessage& message) {
          sender.Post([this, life, message] {
            if (life.IsValid()) OnMessageReceived(message);
          });
        },
        [this, life = handle(), sender](const std::string& token) {
          sender.Post([this, life, token] {
            if (life.IsValid()) OnTokenReceived(token);
          });
        });
  }
  FetchDataAsync();
}

void GamePlayResource::FetchDataAsync() {
  Debug::Log("Fetching data...");
  if (!RemoteConfig) {
    SyncRemoteData(true);
    return;
  }
  RemoteConfig->FetchAsync(
      [this, life = handle(), sender = MainThreadQueue::Current().GetSender()](FetchTaskState task) {
        sender.Post([this, life, task] {
          if (life.IsValid()) FetchComplete(task);
        });
      });
}

// The task state is only logged. What gets loaded depends on the service's last fetch status:
// success activates and reads remote values, while pending and failure both fall back to the
// offline path.
void GamePlayResource::FetchComplete(FetchTaskState task) {
  Debug::Log("Fetching data...FetchComplete");
  switch (task) {
    case FetchTaskState::Canceled:
      Debug::Log("Fetch canceled.");
      break;
    case FetchTaskState::Faulted:
      Debug::Log("Fetch encountered an error.");
      break;
    case FetchTaskState::Completed:
      Debug::Log("Fetch completed successfully!");
      break;
  }
  const RemoteFetchInfo info = RemoteConfig->Info();
  switch (info.LastFetchStatus) {
    case LastFetchStatus::Pending:
      Debug::Log("Latest Fetch call still pending.");
      SyncRemoteData(true);
      break;
    case LastFetchStatus::Failure:
      if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
        Debug::Log("Fetch throttled until " + info.ThrottledEndTime);
      else if (info.LastFetchFailureReason == FetchFailureReason::Error)
        Debug::Log("Fetch failed for unknown reason");
      SyncRemoteData(true);
      break;
    case LastFetchStatus::Success:
      // Activation comes before the sync, which reads the values through GetValue.
      RemoteConfig->Activate();
      Debug::Log("Remote data loaded and ready (last fetch time " + info.FetchTime + ").");
      SyncRemoteData(false);
      break;
  }
}

// A successful fetch may replace tables loaded offline earlier, but only until play starts; an
// offline call loads only if nothing has been loaded yet.
void GamePlayResource::SyncRemoteData(bool offline) {
  if (offline && DataLoaded) {
    // The boot scene's fallback or a fetch already loaded the tables: a failed fetch after it adds nothing.
    Debug::Log("SyncRemoteData: the tables are loaded, the built-in documents are not read again");
    return;
  }
  if (gameplayStarted_) {
    // Play holds rows of these tables and the gameplay scene starts once a run: they stay as they are.
    Debug::Log("SyncRemoteData: play has started, the remote values are left for the next launch");
    return;
  }
  // Read whole before anything changes, so the tables are replaced in one step.
  std::map<std::string, std::string, std::less<>> remote;
  // Keys without a remote value are left out of the map, and LoadAll then uses their built-in
  // text.
  if (!offline && RemoteConfig)
    for (std::string_view key : BalanceRemoteKeys())
      if (auto value = RemoteConfig->GetValue(key)) remote.emplace(key, std::move(*value));
  LoadAll(offline ? nullptr : &remote);
}

// Every key is written on each load, from the remote text or the built-in one, so no field keeps a
// value from an earlier load. Null means built-in texts throughout.
void GamePlayResource::LoadAll(const std::map<std::string, std::string, std::less<>>* remote) {
  for (std::string_view key : BalanceRemoteKeys()) {
    const std::string* text = nullptr;
    if (remote)
      if (auto it = remote->find(key); it != remote->end()) text = &it->second;
    // A remote text failing its checks gives way to the built-in one, and loading goes on.
    if (!text || !ApplyDocument(key, *text)) LoadBuiltinInto(*this, key);
  }
  // Rows are derived once, after the last key, so they never mix old and new documents.
  InitDataPlants();
  InitDataEnemies();
  Debug::Log("SyncRemoteData");
  DataLoaded = true;
}

// The load has to come before the flag is set, because SyncRemoteData returns without loading once
// play has started.
void GamePlayResource::PrepareGameplay() {
  if (!DataLoaded) SyncRemoteData(true);
  gameplayStarted_ = true;
}

// An empty configured sender refuses every message. Sender and gift data are both checked before
// any field changes, so a refused message leaves a waiting gift as it was.
void GamePlayResource::OnMessageReceived(const PushMessage& message) {
  if (PushSender.empty() || message.From != PushSender) {
    Debug::LogError("Push message refused: not from the configured sender (from \"" + ForLog(message.From) +
                    "\")");
    return;
  }
  std::string why;
  std::optional<PushGift> gift = ReadPushGift(message.Data, &why);
  if (!gift) {
    Debug::LogError("Push message " + ForLog(message.MessageId) + " refused: " + why);
    return;
  }
  RemoteNoti = true;
  Debug::Log("From: " + ForLog(message.From));
  Debug::Log("Message ID: " + ForLog(message.MessageId));
  // All five at once: a quantity a message leaves out is 0, not the previous gift's.
  RemoteNotiAMQty = gift->AutoMergeQty;
  RemoteNotiFGQty = gift->FastGenQty;
  RemoteNotiABQty = gift->AngryBoostQty;
  RemoteNotiDRQty = gift->DoubleRichQty;
  RemoteNotiGemQty = gift->GemQty;
  // Raised last, so listeners find all five quantities already set.
  OnRemoteNotiPending.Invoke();
}

void GamePlayResource::OnTokenReceived(const std::string& token) {
  if (token.empty() || !IsPlainText(token, kMaxTokenBytes, /*allowSpaces=*/false)) {
    Debug::LogError("Push token refused: it is not plain text of at most 4096 characters");
    return;
  }
  // A token still waiting for a listener, or already stored as reported, is not announced again.
  if (token == pendingToken_) return;
  if (GamePrefs::HasKey(Constants::PP_PUSH_TOKEN) && GamePrefs::GetString(Constants::PP_PUSH_TOKEN) == token)
    return;
  pendingToken_ = token;
  ReportPushToken();
}

// With no listener the token stays pending until a later call. It is taken out before the event
// fires, so a listener calling back in finds nothing to report.
void GamePlayResource::ReportPushToken() {
  if (pendingToken_.empty() || OnPushToken.ListenerCount() == 0) return;
  const std::string token = std::exchange(pendingToken_, {});
  GamePrefs::SetString(Constants::PP_PUSH_TOKEN, token);
  OnPushToken.Invoke(token);
}

// Stage 9 pays half the sum of stages 5 to 8. The recursion goes one level deep, since those four
// have remainders 0 to 3. A negative stage never has remainder 4 and pays as stage 0.
double GamePlayResource::GetStageReward(int stage) const {
  if (stage % 5 == 4) {
    // A boss stage pays half of its four stages before.
    return 0.5 * (GetStageReward(stage - 4) + GetStageReward(stage - 3) + GetStageReward(stage - 2) +
                  GetStageReward(stage - 1));
  }
  // Also keeps the size minus one below from wrapping around on an empty list.
  if (EnemyDatas.empty() || EnemyMBDatas.empty()) return 0;
  // Zombie levels past the table (only past the stage cap) pay as its last level.
  const size_t k =
      std::min<size_t>(std::max(stage, 0) / 5, std::min(EnemyDatas.size(), EnemyMBDatas.size()) - 1);
  double reward = 0;
  // Each wave adds its zombies plus one miniboss: stage 7 with waves of 10 and 12 pays 22 zombie
  // rewards and 2 miniboss rewards of level 1.
  for (int zombies : GetStageData(stage).WaveData)
    reward += EnemyDatas[k].Reward * zombies + EnemyMBDatas[k].Reward;
  return reward;
}

// Stage 12 reads entry 2; stages past the list read its last entry, and negative ones the first.
int GamePlayResource::GetStageWaterReward(int stage) const {
  const std::vector<int>& water = EnemyDatabase.Water;
  if (water.empty()) return 0;
  return water[std::min<size_t>(std::max(stage, 0) / 5, water.size() - 1)];
}

// Finds the lowest plant level below 60 with a gem price: prices 0, 0, 5 give 2. The result 0
// means either that level 0 has a price or that no level searched has one.
int GamePlayResource::GemMinUnlock() const {
  const std::vector<int>& gems = PlantDatabase.CostGem;
  for (size_t level = 0; level < 60 && level < gems.size(); ++level)
    if (gems[level] > 0) return static_cast<int>(level);
  return 0;
}

// Stage 13 reads entry 8. If the table is too short, the shared empty record is returned; it has
// no waves, so its stage reward is 0. References into the table end when the stage document is
// replaced.
const StageData& GamePlayResource::GetStageData(int stage) const {
  static const StageData none;
  const size_t index = static_cast<size_t>(StageDataIndex(stage));
  return index < StageDatas.size() ? StageDatas[index] : none;
}
