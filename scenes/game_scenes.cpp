// The scene list: "Boot" readies the balance tables and moves on to "Gameplay".
#include "scenes/game_scenes.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "scenes/ads_scene.h"
#include "scenes/chapter_prefabs.h"
#include "scenes/gameplay_scene.h"
#include "scenes/panels.h"
#include "scenes/remote_scene.h"
#include "tables/game_play_resource.h"

namespace {

// Until the splash screen arrives: the tables get up to 3 s of real time for the remote values, then the
// built-in documents; then the battlefield scene replaces the boot scene.
class BootLoader : public Component {
 public:
  static constexpr double kTableWaitSeconds = 3;
  void Start() override { StartCoroutine(ILoad(), "ILoad"); }

 private:
  Routine ILoad() {
    GamePlayResource* tables = GamePlayResource::Instance();
    const double until = Time::unscaledTime() + kTableWaitSeconds;
    co_await Until([tables, until] { return tables->DataLoaded || Time::unscaledTime() >= until; });
    if (!tables->DataLoaded) tables->SyncRemoteData(true);
    Engine::Current().Scenes().LoadScene("Gameplay");
  }
};

void BuildBootScene(Scene&) {
  GameObject* tables = GameObject::Create("GamePlayResource");
  auto* resource = tables->AddComponent<GamePlayResource>();
  resource->PfBGChapters = ChapterPrefabs::Backgrounds();
  resource->PfLoading = &PanelsScene::LoadingPrefab();
  RemoteScene::BuildBoot(resource);
  Engine::Current().Scenes().DontDestroyOnLoad(tables);
  // The ad facade outlives the boot scene, as the tables do.
  AdsScene::BuildBoot();
  GameObject::Create("BootLoader")->AddComponent<BootLoader>();
}

}  // namespace

void InstallGame(Engine& engine) {
  engine.GetResources().AddOverrideDir(SPROUTWALL_ASSETS_DIR);
  engine.Scenes().Register("Boot", BuildBootScene);
  engine.Scenes().Register("Gameplay", BuildGameplayScene);
}
