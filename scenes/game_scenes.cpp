// The scene list. "Boot" holds the shared pool until the splash and the battlefield arrive.
#include "scenes/game_scenes.h"

#include "engine/engine.h"
#include "shell/smart_pool.h"

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register("Boot", [](Scene&) { GameObject::Create("SmartPool")->AddComponent<Quorvane::Tools::SmartPool>(); });
}
