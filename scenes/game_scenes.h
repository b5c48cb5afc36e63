// Registers the game's scenes and resources with an engine; the only place that knows every component.
#pragma once

class Engine;

inline constexpr const char* kFirstScene = "Boot";

void InstallGame(Engine& engine);
