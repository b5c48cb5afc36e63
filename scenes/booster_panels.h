// Builds the five booster panels and the offline-earnings panel under the pop-up layer, and hands the
// main screen's booster buttons to them.
#pragma once

class UIController;

namespace BoosterPanelsScene {
// Needs the pop-up layer and the main screen's buttons built; lists every panel in the registry.
void Build(UIController* ui);
}  // namespace BoosterPanelsScene
