// Builds the pop-up layer with every panel hidden under it, the notice line and the floating-text prefab.
#pragma once

class Prefab;

namespace PanelsScene {
// A screen canvas above the main screen: the dimmed pop-up layer (hidden) with its panels, the registry
// that lists them, and the notice.
void BuildPanels();
// The floating gold or damage number (a TextGold), for the pool.
const Prefab& TextGoldPrefab();
}  // namespace PanelsScene
