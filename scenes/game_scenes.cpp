// The scene list: "Boot" readies the balance tables and moves on to "Gameplay".
#include "scenes/game_scenes.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "scenes/ads_scene.h"
#include "scenes/chapter_prefabs.h"
#include "scenes/gameplay_scene.h"
#include "scenes/panels.h"
#include "scenes/remote_scene.h"
#include "tables/game_play_resource.h"

namespace {

// Until the splash screen arrives: the tables load, then the battlefield scene replaces the boot scene.
class BootLoader : public Component {
 public:
  void Start() override {
    GamePlayResource* tables = GamePlayResource::Instance();
    if (!tables->DataLoaded) tables->LoadBuiltinDocuments();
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
