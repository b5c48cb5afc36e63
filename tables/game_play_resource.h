// The balance tables in force for the whole run, the rows derived from them, and their remote replacement.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "shell/singleton.h"
#include "tables/balance_documents.h"

// Holds the built-in documents from creation on; DataLoaded tells when a full load has run. Everything
// happens on the main thread, so play never sees the tables half replaced.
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

  // Set with the artwork: the boss icon of each group of five stages ("icon_boss_0"…), and the background
  // of each chapter (the gameplay scene fills it).
  static constexpr int kBossIcons = 20;
  std::vector<std::string> SrIconEnemy;
  std::vector<const Prefab*> PfBGChapters;
  const Prefab* PfLoading = nullptr;  // the overlay shown while the main screen starts

  // Where the remote-configuration service plugs in: the fetched text of a remote key, or nothing when it
  // has none (the built-in text is used then). Called on the main thread during SyncRemoteData.
  std::function<std::optional<std::string>(std::string_view remoteKey)> RemoteValue;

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

  // Every remote key in order: the built-in text when offline or when RemoteValue has nothing, else the
  // remote one; then rebuilds the derived tables, logs "SyncRemoteData" and sets DataLoaded. May run
  // again later (a late fetch); each run replaces the tables in place.
  void SyncRemoteData(bool offline);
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
  bool ApplyDocument(std::string_view remoteKey, std::string_view text);
};
