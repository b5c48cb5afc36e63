// Builds the plant shop, the gem shop, the slot unlock panel, the map selection and the chapter overlay.
#pragma once

class UIController;

namespace ShopMapPanels {
// Hidden panels under the pop-up layer, listed in the registry; the main screen's shop and map buttons open
// them. The chapter overlay goes on its own canvas above the pop-ups.
void Build(UIController* ui);
}  // namespace ShopMapPanels
