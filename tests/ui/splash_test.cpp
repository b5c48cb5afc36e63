// The boot scene's splash (tables, network, video wait, background load) and the loading overlay.
#include "ui/splash_loader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/language.h"
#include "shell/loading_controller.h"
#include "tests/support/fake_remote_services.h"
#include "tests/support/scripted_ads.h"

namespace {

// Follows the boot scene frame by frame until the gameplay scene takes over, then checks the
// network probe and the loading overlay on their own. Boot puts the ad service and the tables, or
// a remote source that never answers, in place before the splash has run a frame. FramesUntilLoad
// then steps to the frame in which the gameplay load exists, and GameplayRuns steps on until the
// player's data is loaded. The splash dies with its scene, so its fields have to be read before
// GameplayRuns. The probe tests use a local server and wall time, while the overlay test owns a
// separate engine.
class SplashTest : public GameTest {
 protected:
  // Builds the boot scene with the scripted ad service; nothing of the splash has run yet. Without cached
  // tables the remote values never answer.
  void Boot(bool tablesCached, bool videoReady) {
    GameObject* object = GameObject::Create("ScriptedMediationService");
    // The service has to outlive both the load of the boot scene just below and the later switch
    // to gameplay, since the tests keep a pointer to it.
    engine->Scenes().DontDestroyOnLoad(object);
    service = object->AddComponent<ScriptedMediationService>();
    service->RewardedReady = videoReady;
    // The scene is loaded without running a frame, which leaves room to set up the tables before
    // the splash starts its work.
    ASSERT_TRUE(engine->Scenes().LoadSceneNow(kFirstScene));
    if (tablesCached)
      GamePlayResource::Instance()->SyncRemoteData(true);
    else
      GamePlayResource::Instance()->RemoteConfig = std::make_unique<FakeRemoteConfig>();
    splash = engine->FindObjectOfType<SplashLoader>();
    ASSERT_NE(splash, nullptr);
  }
  // Frames until the gameplay scene's load has started; the bar's fill then.
  int FramesUntilLoad(float* fill) {
    // Counting from 1 makes the result the number of frames run, including the one that began the
    // load. The limit of 30 seconds lies well above the splash's longest wait of ten; running past
    // it fails the test and returns -1.
    for (int i = 1; i <= FramesFor(30); ++i) {
      Frames(1);
      if (splash->GameplayLoad()) {
        *fill = splash->Prg->fillAmount();
        return i;
      }
    }
    ADD_FAILURE() << "the gameplay scene never began to load";
    return -1;
  }
  bool GameplayRuns() {
    // The manager may not exist until the gameplay scene is in, so it is looked up again in each
    // round. Ten frames without loaded data give false.
    for (int i = 0; i < 10 && !(DataManager::Find() && DataManager::Find()->DataLoaded); ++i) Frames(1);
    return DataManager::Find() && DataManager::Find()->DataLoaded;
  }

  ScriptedMediationService* service = nullptr;
  SplashLoader* splash = nullptr;
};

TEST_F(SplashTest, CachedTablesANetworkAndAReadyVideoGoStraightToTheLoad) {
  Boot(true, true);
  float fill = -1;
  EXPECT_LE(FramesUntilLoad(&fill), 3) << "start, the probe's answer, then the load";
  EXPECT_EQ(fill, 0) << "no time spent waiting for a video";
  // Has to be read here, because the next line lets the splash be destroyed.
  EXPECT_TRUE(splash->hasInternet);
  EXPECT_TRUE(GameplayRuns());
  EXPECT_EQ(engine->FindObjectOfType<SplashLoader>(), nullptr) << "the splash went with its scene";
}

TEST_F(SplashTest, OfflineTheBarGainsSevenTenthsInTwoSecondsThenTheLoadFillsIt) {
  Platform::SetReachabilityOverride(false);
  Boot(true, true);
  float fill = -1;
  const int frames = FramesUntilLoad(&fill);
  EXPECT_NEAR(frames, FramesFor(SplashLoader::kOfflineStep), 3) << "no wait for the video offline";
  EXPECT_NEAR(fill, 0.7f, 0.01f);
  EXPECT_FALSE(splash->hasInternet);
  float last = fill;
  while (engine->FindObjectOfType<SplashLoader>() && !splash->GameplayLoad()->isDone()) {
    Frames(1);
    // The frame just run may have removed the splash, so it is looked up again before its bar is
    // read; last then keeps the value from the frame before.
    if (engine->FindObjectOfType<SplashLoader>()) last = splash->Prg->fillAmount();
  }
  EXPECT_GE(last, fill);
  EXPECT_TRUE(GameplayRuns());
}

TEST_F(SplashTest, OnlineTheBarCreepsUntilTheVideoIsReadyAndGivesUpAfterTenSeconds) {
  Boot(true, false);
  Advance(1);
  EXPECT_FALSE(splash->GameplayLoad());
  // One second of creeping gives 0.7 / 5 = 0.14.
  EXPECT_NEAR(splash->Prg->fillAmount(), 0.7f / 5, 0.02f) << "0.7 over five seconds";
  service->RewardedReady = true;
  float fill = -1;
  EXPECT_LE(FramesUntilLoad(&fill), 2);
  EXPECT_TRUE(GameplayRuns());

  // The first run has already left the boot scene, so the time-out needs a new engine. Boot then
  // points service and splash at the new objects.
  StartEngine();
  InstallGame(*engine);
  Platform::SetReachabilityOverride(true);
  Boot(true, false);
  EXPECT_NEAR(FramesUntilLoad(&fill), FramesFor(SplashLoader::kVideoWait), 3) << "no video, no endless wait";
  // At 0.14 a second the bar would reach 1.4 after ten seconds; it stops at 1, which it reaches
  // after a little over seven.
  EXPECT_EQ(fill, 1) << "the bar is full after ten seconds of creeping";
}

TEST_F(SplashTest, WithoutTablesTheBuiltInsTakeOverAfterThreeSeconds) {
  Boot(false, true);
  // Just short of the three seconds, so the built-in tables must not be in use yet.
  Advance(2.9);
  EXPECT_FALSE(GamePlayResource::Instance()->DataLoaded);
  EXPECT_FALSE(splash->GameplayLoad());
  // Cleared so that the lines searched for below can only come from the fallback and not from the
  // boot.
  log.Clear();
  float fill = -1;
  FramesUntilLoad(&fill);
  EXPECT_TRUE(GamePlayResource::Instance()->DataLoaded);
  EXPECT_TRUE(log.Contains("SyncRemoteData"));
  EXPECT_TRUE(log.Contains("---unlock slot cost length: 12"));
  EXPECT_TRUE(GameplayRuns());
}

TEST_F(SplashTest, TheLabelCyclesItsDotsEveryThreeTenthsOfASecond) {
  // Missing tables hold the splash back for three seconds, longer than the four label steps of 0.3
  // s watched here.
  Boot(false, true);
  Frames(1);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(splash->Txt->text);
    Advance(SplashLoader::kLabelStep);
  }
  // The cycle has three states, so the fourth sample equals the first.
  EXPECT_EQ(shown, (std::vector<std::string>{"LOADING.", "LOADING. .", "LOADING. . .", "LOADING."}));
  EXPECT_EQ(splash->TxtVer->text, "Ver " + Platform::ApplicationVersion());
}

TEST_F(SplashTest, ScreensAtLeastSixTenthsWideMatchTheHeight) {
  struct Case {
    int width, height;
    float match;
  };
  // The widths are 0.75, 0.6, 0.5625 and 0.45 of the heights. The second case sits exactly on the
  // limit and still matches the height.
  for (Case c : {Case{1536, 2048, 1}, Case{1080, 1800, 1}, Case{1080, 1920, 0}, Case{1080, 2400, 0}}) {
    StartEngine();
    InstallGame(*engine);
    Platform::SetReachabilityOverride(true);
    // The screen size has to be known before Boot, since the splash chooses its scaling when it
    // starts.
    Platform::SetScreenSize(c.width, c.height);
    Boot(true, true);
    Frames(1);
    EXPECT_EQ(splash->ScreenScaler->matchWidthOrHeight, c.match) << c.width << " x " << c.height;
  }
}

// The probe against a loopback server, on the real clock: the request's time-out is wall time.
class NetworkProbeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server.Get("/ok",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the answer for at most 400 x 5 ms = 2 s, longer than the probe's time-out, and lets
      // go early once stopping is set so that the server can shut down.
      for (int i = 0; i < 400 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    // The system picks a free port, so runs side by side do not collide. Binding before the thread
    // starts means the port is known and open when the first request is made.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // A splash that never starts its routine: only the probe is asked.
    GameObject* object = GameObject::Create("Splash");
    object->SetActive(false);
    splash = object->AddComponent<SplashLoader>();
  }
  void TearDown() override {
    // The order matters: the engine goes first and takes the splash with it, stopping releases a
    // handler that is still waiting, stop ends the listening loop, and only then can the join
    // return.
    engine.reset();
    stopping = true;
    server.stop();
    thread.join();
    EngineTest::TearDown();
  }
  // The answer and the wall time it took.
  std::pair<std::optional<bool>, double> Probe(const std::string& path) {
    splash->ProbeUrl = "http://127.0.0.1:" + std::to_string(port) + path;
    // Empty means no answer yet. If five seconds pass without one it stays empty, which equals
    // neither true nor false and fails either expectation.
    std::optional<bool> answer;
    const auto start = std::chrono::steady_clock::now();
    splash->CheckInternetConnection([&](bool online) { answer = online; });
    while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      engine->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {answer, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  }

  httplib::Server server;
  std::thread thread;
  std::atomic<bool> stopping{false};
  int port = 0;
  SplashLoader* splash = nullptr;
};

TEST_F(NetworkProbeTest, OnlyAnAnswerWithinOneSecondCountsAsOnline) {
  // Lifts any fixed network answer, so that the probe really sends its requests.
  Platform::SetReachabilityOverride(std::nullopt);
  auto [ok, okTook] = Probe("/ok");
  EXPECT_EQ(ok, true);
  EXPECT_TRUE(splash->hasInternet);
  // The server does answer here, but an error status counts as offline.
  EXPECT_EQ(Probe("/fail").first, false);
  EXPECT_FALSE(splash->hasInternet);
  auto [hang, hangTook] = Probe("/hang");
  EXPECT_EQ(hang, false);
  // The handler would answer after about 2 s, so staying under 1.9 s shows that the probe gave up
  // by itself.
  EXPECT_LT(hangTook, 1.9) << "the one-second time-out";
  stopping = true;

  // A runner that fixed the network's facts is answered at once, without a request.
  Platform::SetReachabilityOverride(false);
  splash->ProbeUrl = "http://127.0.0.1:" + std::to_string(port) + "/ok";
  std::optional<bool> fixed;
  // No frame runs between this call and the check, so the callback must have fired inside the
  // call. The address would have answered well, so false can only come from the override.
  splash->CheckInternetConnection([&](bool online) { fixed = online; });
  EXPECT_EQ(fixed, false);
}

TEST(LoadingOverlayTest, InitCoversTheScreenHiddenAndTheLabelGrowsItsDotsEveryHalfSecond) {
  Engine engine;  // a virtual clock of 60 frames a second
  engine.GetResources().AddBuiltinText("Languages/en",
                                       "<Languages><item key=\"TEXT_LOADING\">Loading</item></Languages>");
  Language::ChangeLanguage(Languages::en);
  Canvas* canvas = Canvas::Create("Loading");
  GameObject* root = &canvas->gameObject();
  // Init has to undo this scale and the narrow anchors set below.
  root->transform().SetLocalScale({2, 2, 1});
  auto* overlay = root->AddComponent<LoadingController>();
  overlay->Txt = RectTransform::Create("Txt", root)->gameObject().AddComponent<Text>();
  overlay->TfImgLoad = &RectTransform::Create("Spinner", root)->transform();
  RectTransform::Of(*root)->SetAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
  overlay->Init();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(RectTransform::Of(*root)->anchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(root->transform().localScale().x, 1);

  root->SetActive(true);
  std::vector<std::string> shown;
  // 165 frames are 2.75 s. The label changes at 0.5, 1 and 1.5 s, starts over at 2 s and gains its
  // first dot again at 2.5 s, which makes six texts.
  for (int frame = 0; frame < 165; ++frame) {
    engine.RunFrame();
    // Only changes are recorded, so the list does not depend on the exact frame of each step.
    if (shown.empty() || shown.back() != overlay->Txt->text) shown.push_back(overlay->Txt->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                             "Loading."}));
  EXPECT_NEAR(overlay->time, 165.0 / 60 - 2, 0.05) << "the clock restarted at two seconds";
  EXPECT_NE(overlay->TfImgLoad->localRotation(), 0) << "the spinner turns";
}

}  // namespace
