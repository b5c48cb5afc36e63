// Builds the money tree, the golden-plant offer, the rating prompt and the feedback offer.
#pragma once

class UIController;

namespace RewardTreePanels {
// Hidden panels under the pop-up layer, listed in the registry with their own registry fields.
void Build(UIController* ui);
}  // namespace RewardTreePanels
