// Builds the pop-up layer with every panel hidden under it, the notice line and the floating-text prefab.
#pragma once

class ClaimLosePanel;
class ClaimUnlockPlantPanel;
class ClaimWinPanel;
class GoldenPlantPanel;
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
}  // namespace PanelsScene
