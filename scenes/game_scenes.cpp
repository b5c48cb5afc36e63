// The scene list: "Boot" shows the splash while the tables and ads get ready, then loads "Gameplay".
#include "scenes/game_scenes.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "scenes/boot_scene.h"
#include "scenes/gameplay_scene.h"

void InstallGame(Engine& engine) {
  engine.GetResources().AddOverrideDir(SPROUTWALL_ASSETS_DIR);
  engine.Scenes().Register("Boot", BuildBootScene);
  engine.Scenes().Register("Gameplay", BuildGameplayScene);
}
