// The ad layer's objects: the service and facade that outlive scene loads, and the gameplay scene's
// ad-reward buttons with the hooks that let the ad layer reach the game.
#pragma once

class DataManager;
class NoticeUI;
class UIController;

namespace AdsScene {
// Built with the boot scene, kept across loads: the manager, the mediation service (the desktop demo
// unless one is live already), the facade with its providers and the service's drawn card and banner.
void BuildBoot();
// The free-gem button, the double-gem panel, the drone panel's watch button, and every hook.
void BuildGameplay(UIController* ui, NoticeUI* notice, DataManager* store);
// The banner comes up at start once the first tutorial is done and ads are on.
void LoadBannerAtStart(const DataManager& store);
}  // namespace AdsScene
