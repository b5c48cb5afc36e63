// Builds the pop-up layer with every panel hidden under it, the notice line and the floating-text prefab.
#pragma once

class Prefab;
class UIController;

namespace PanelsScene {
// A screen canvas above the main screen: the dimmed pop-up layer (hidden) with its panels, listed in the
// main screen's registry, and the notice.
void BuildPanels(UIController* ui);
// The floating gold or damage number (a TextGold), for the pool.
const Prefab& TextGoldPrefab();
// The full-screen overlay that covers the main screen while it starts.
const Prefab& LoadingPrefab();
}  // namespace PanelsScene
