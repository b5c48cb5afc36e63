// Builds the progress panels (lab, water shop, missions and achievements, the login calendar, the
// achievement pop-up) hidden under the pop-up layer, and the main screen's mission row and lab effect.
#pragma once

class UIController;

namespace ProgressPanels {
// Needs the pop-up layer (PanelsScene::BuildPanels) and the main screen first; binds the lab and missions
// buttons to their panels and lists every panel in the registry.
void Build(UIController* ui);
}  // namespace ProgressPanels
