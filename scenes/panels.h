// Builds the pop-up layer with every panel hidden under it, the notice line and the floating-text prefab.
#pragma once

#include <string>

#include "engine/math.h"

class Button;
class ClaimLosePanel;
class ClaimUnlockPlantPanel;
class ClaimWinPanel;
class GoldenPlantPanel;
class GameObject;
class NoticeUI;
class Prefab;
class UIController;

namespace PanelsScene {
// What the scene connects to play.
struct Panels {
  NoticeUI* Notice = nullptr;
  ClaimWinPanel* WinPanel = nullptr;
  ClaimLosePanel* LosePanel = nullptr;
  ClaimUnlockPlantPanel* NewPlantPanel = nullptr;
  GoldenPlantPanel* GoldenPanel = nullptr;
};
// A screen canvas above the main screen: the dimmed pop-up layer (hidden) with its panels, listed in the
// main screen's registry, and the notice.
Panels BuildPanels(UIController* ui);
// The floating gold or damage number (a TextGold), for the pool.
const Prefab& TextGoldPrefab();
// The full-screen overlay that covers the main screen while it starts.
const Prefab& LoadingPrefab();
// The panels' shared look, for panels built elsewhere (scenes/panel_kit.h has the rest): a hidden panel
// object under the pop-up layer with its frame, title and closing animation; a chunky labelled button.
GameObject* PanelObject(GameObject* layer, const std::string& name, Vector2 size, const std::string& title);
Button* PanelButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                    const std::string& label, float fontSize);
}  // namespace PanelsScene
