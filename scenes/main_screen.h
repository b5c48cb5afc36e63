// Builds the main screen canvas over the battlefield and wires it into the UIController.
#pragma once

class UIController;

namespace MainScreen {
// Canvas units from the screen centre (1080 x 1920 reference).
inline constexpr float kBottomRowY = -860;
inline constexpr float kQuickBuyWidth = 220, kQuickBuyHeight = 190;

// The main canvas, its counters, labels and buttons, and the controller that runs them.
UIController* Build();
}  // namespace MainScreen
