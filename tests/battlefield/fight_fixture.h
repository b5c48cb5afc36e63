// The real game started at a chosen stage, with helpers to look at and kill its zombies.
#pragma once

#include <vector>

#include "battlefield/enemy_controller.h"
#include "tests/support/game_fixture.h"

class FightTest : public GameTest {
 protected:
  // A veteran record at `stage`; play runs until the stage has started (0.5 s after load).
  void StartAt(int stage, GameData gd = {}) {
    if (!gd.DoneHardTut) gd = Veteran();
    gd.CurrentStage = stage;
    gd.SlotUnlockedCount = 12;
    SeedRecord(gd);
    StartGame();
    AdvanceReal(0.5);
  }
  std::vector<EnemyController*>& Live() { return field->CurrentEnemySpawned; }
  void Kill(EnemyController* enemy) { enemy->DealDamage(enemy->HP, false); }
  void KillAll() {
    std::vector<EnemyController*> live = Live();
    for (EnemyController* enemy : live) Kill(enemy);
  }
  // Game time until the condition holds (at most `limit` seconds); the time it took.
  template <class Pred>
  double RunUntil(Pred pred, double limit) {
    const double start = engine->GetTime().time;
    while (!pred() && engine->GetTime().time - start < limit) engine->RunFrame();
    return engine->GetTime().time - start;
  }
};
