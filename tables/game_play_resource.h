// The balance tables in force for the whole run, the rows derived from them, and their remote replacement.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/singleton.h"
#include "tables/balance_documents.h"
#include "tables/push_service.h"
#include "tables/remote_config_service.h"

namespace Constants {
inline constexpr const char* PP_DEFAULT_REMOTE_CONFIG = "DefaultRemoteConfig";
inline constexpr const char* PP_PUSH_TOKEN = "PP_PUSH_TOKEN";
}  // namespace Constants

// Holds the built-in documents from creation on; DataLoaded tells when a full load has run. The services
// answer from any thread; their results are queued to the main thread, where the tables change only
// before the gameplay scene builds, so play never sees them half or newly replaced.
class GameObject;
class Prefab;

class GamePlayResource : public SingletonCore<GamePlayResource>, public BalanceDocuments {
 public:
  GamePlayResource();

  // Derived from PlantDatabase (70 rows) and EnemyDatabase (60 rows each); rebuilt after every load.
  std::vector<PlantData> PlantDatas;
  std::vector<EnemyData> EnemyDatas;
  std::vector<EnemyData> EnemyMBDatas;
  std::vector<EnemyData> EnemyBDatas;

  bool DataLoaded = false;
  bool CheckDependenciesDone = false;

  // Set by the scene that builds this object, before its first frame; either may be missing (no fetch:
  // the built-in documents; no push: no gifts).
  std::unique_ptr<RemoteConfigService> RemoteConfig;
  std::unique_ptr<PushService> Push;
  std::string PushSender;  // only this sender's messages are taken; empty: none

  // The pending push gift.
  bool RemoteNoti = false;
  int RemoteNotiABQty = 0, RemoteNotiFGQty = 0, RemoteNotiAMQty = 0, RemoteNotiDRQty = 0,
      RemoteNotiGemQty = 0;
  // A gift is pending; whoever shows it clears RemoteNoti. Nobody listens during the boot scene.
  Event<> OnRemoteNotiPending;
  // A push token tracking has not had yet; it is kept until a listener takes it (see ReportPushToken).
  Event<const std::string&> OnPushToken;

  // Set with the artwork: the boss icon of each group of five stages ("icon_boss_0"…), and the background
  // of each chapter (the gameplay scene fills it).
  static constexpr int kBossIcons = 20;
  std::vector<std::string> SrIconEnemy;
  std::vector<const Prefab*> PfBGChapters;
  const Prefab* PfLoading = nullptr;  // the overlay shown while the main screen starts

  // A pooled copy of `templ`, under `parent` when given (`reset`: local position zero, scale one), handed
  // back to the pool `lifetime` seconds of real time later unless it was handed back before.
  GameObject* SpawnSomething(const Prefab* templ, Vector3 position, float rotation, float lifetime,
                             GameObject* parent, bool reset);

  // Each clears its lists first.
  void InitDataPlants();
  void InitDataEnemies();

  // Validates `text` as the document of `remoteKey` and, if it passes, replaces that table and rebuilds the
  // derived ones. A refused document is logged as an error naming the key and the reason, and the tables
  // in force stay. Also takes the single values ("TestDevice", "LogEvent", "FlipFlop" and the two zombie
  // speed multipliers).
  bool LoadDocument(std::string_view remoteKey, std::string_view text);

  void Awake() override;  // LoadRemoteDefaults, once the builder has set the services
  void Start() override;
  // Registers the built-in documents as the service's defaults, once per installation.
  void LoadRemoteDefaults();
  void FetchDataAsync();
  void FetchComplete(FetchTaskState task);

  // Every remote key in order: the built-in text when offline or when the service has nothing, else the
  // remote one (a remote text failing its checks keeps the built-in one); then rebuilds the derived
  // tables, logs "SyncRemoteData" and sets DataLoaded. An offline load once DataLoaded is set reads
  // nothing again. Once the gameplay scene has started, the tables in force stay for the rest of the run.
  void SyncRemoteData(bool offline);
  // The gameplay scene calls this before it builds: every table is in force (any key not loaded takes
  // its built-in document).
  void PrepareGameplay();
  bool GameplayStarted() const { return gameplayStarted_; }

  // Main thread. A message is taken only from PushSender and only if every quantity it names is valid;
  // it then replaces all five quantities of the pending gift.
  void OnMessageReceived(const PushMessage& message);
  void OnTokenReceived(const std::string& token);
  // Hands a token not yet reported to the OnPushToken listeners, if any, and remembers it as reported.
  void ReportPushToken();
  // The offline load: every built-in document.
  void LoadBuiltinDocuments() { SyncRemoteData(true); }

  // Gold for winning stage index `stage` (0 or more).
  double GetStageReward(int stage) const;
  // Water for winning stage index `stage`: the Water entry of its zombie level.
  int GetStageWaterReward(int stage) const;
  // The lowest plant level in 0 to 59 with a gem price, or 0 if none.
  int GemMinUnlock() const;
  // The StageDatas entry that stage index `stage` plays.
  const StageData& GetStageData(int stage) const;

 private:
  Routine IStart();
  void CheckDependencies();
  void OnDependenciesChecked(int status);
  bool ApplyDocument(std::string_view remoteKey, std::string_view text);
  void LoadAll(const std::map<std::string, std::string, std::less<>>* remote);

  bool gameplayStarted_ = false;
  std::string pendingToken_;
};
