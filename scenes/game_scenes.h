// Registers the game's scenes with the engine; the only place that knows every component at once.
#pragma once

class SceneManager;

inline constexpr const char* kFirstScene = "Boot";

void RegisterGameScenes(SceneManager& scenes);
