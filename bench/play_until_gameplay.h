// Benchmarks start the game as a player does, through the boot splash, before they measure play.
#pragma once

#include "engine/engine.h"
#include "player/data_manager.h"

// Runs frames until the gameplay scene has loaded the record; false if it never does.
inline bool PlayUntilGameplay(Engine& engine, int maxFrames = 60 * 30) {
  for (int i = 0; i < maxFrames; ++i) {
    if (const DataManager* store = DataManager::Find(); store && store->DataLoaded) return true;
    engine.RunFrame();
  }
  return false;
}
