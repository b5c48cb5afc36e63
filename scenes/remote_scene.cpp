// Building the desktop remote services and showing push gifts in the gameplay scene.
#include "scenes/remote_scene.h"

#include <memory>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "online/tracking_controller.h"
#include "shell/language.h"
#include "tables/desktop_push_service.h"
#include "tables/game_play_resource.h"
#include "tables/http_remote_config_service.h"
#include "tables/remote_settings.h"
#include "ui/login_reward_panel.h"
#include "ui/reward_panel.h"
#include "ui/ui_controller.h"

namespace RemoteScene {

void BuildBoot(GamePlayResource* tables) {
  const RemoteSettings settings = RemoteSettings::Read();
  Engine& engine = Engine::Current();
  tables->RemoteConfig = std::make_unique<HttpRemoteConfigService>(settings.ConfigUrl);
  tables->PushSender = settings.PushSender;

  DesktopPushService::Options push;
  push.PollUrl = settings.PushUrl;
  push.PollSeconds = settings.PushPollSeconds;
  // A headless run plays the same whatever lies in its data dir, unless told otherwise.
  const bool inbox = settings.PushInbox == RemoteSettings::Inbox::On ||
                     (settings.PushInbox == RemoteSettings::Inbox::Auto && !engine.GetClock().IsVirtual());
  if (inbox && !engine.DataDir().empty()) push.Inbox = engine.DataDir() / "inbox";
  // Without a way in, the device has no push token to report.
  if (!push.Inbox.empty() || !push.PollUrl.empty())
    push.Token = "desktop-" + Platform::DeviceUniqueIdentifier();
  tables->Push = std::make_unique<DesktopPushService>(std::move(push));
}

void ShowRemoteGift(GamePlayResource* tables, RewardPanel* panel) {
  if (!tables->RemoteNoti) return;
  // The calendar shows its own gifts first; its close brings this one on.
  if (UIController* ui = UIController::Find(); ui && ui->LoginRewardPanel && ui->LoginRewardPanel->IsOpen)
    return;
  tables->RemoteNoti = false;
  panel->SetupData(tables->RemoteNotiABQty, tables->RemoteNotiFGQty, tables->RemoteNotiAMQty,
                   tables->RemoteNotiDRQty, tables->RemoteNotiGemQty,
                   Language::GetKey("NOTI_REMOTE_PUSH_TITLE"));
}

void ConnectGameplay(GamePlayResource* tables, RewardPanel* panel, TrackingController* tracking) {
  tables->OnRemoteNotiPending.AddListener(panel, [tables, panel] { ShowRemoteGift(tables, panel); });
  tables->OnPushToken.AddListener(tracking,
                                  [tracking](const std::string& token) { tracking->TrackPushToken(token); });
  ShowRemoteGift(tables, panel);
  tables->ReportPushToken();
}

}  // namespace RemoteScene
