// The remote services in the scenes: the desktop ones given to the tables at boot, and the gameplay
// scene's answer to push gifts and tokens.
#pragma once

class GamePlayResource;
class RewardPanel;
class TrackingController;

namespace RemoteScene {
// The desktop remote-configuration and push services, as the settings say.
void BuildBoot(GamePlayResource* tables);
// Once the gameplay scene has started: a pending gift opens the reward panel now and every later one at
// once; tokens go to tracking. Listeners are bound to the panel's and the tracker's lives.
void ConnectGameplay(GamePlayResource* tables, RewardPanel* panel, TrackingController* tracking);
// Opens the reward panel with the pending gift, if there is one and the login calendar is not on show, and
// clears it.
void ShowRemoteGift(GamePlayResource* tables, RewardPanel* panel);
}  // namespace RemoteScene
