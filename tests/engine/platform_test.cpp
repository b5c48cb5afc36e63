// Platform facts: the device id across restarts, reachability, vibration, and which links may open.
#include "engine/platform/platform.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_prefs.h"
#include "engine/platform/background_rule.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

// Checks what the engine reports about the device and what it passes on to the system: the device
// id, screen, network, vibrations and links. Starting the engine again on the same data directory
// stands for a restart, and on a new one for another device. Vibrations and links go to callbacks
// that the tests install and that keep what they were given; one test starts a real program
// instead. BackgroundRule needs no engine and is fed plain times in seconds.
class PlatformTest : public EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    // The engine may have been started on this directory, so it goes only after the base teardown.
    // It is empty when a test never asked for one.
    if (!dir.empty()) fs::remove_all(dir);
  }
  fs::path TempDir() {
    std::string pattern = (fs::temp_directory_path() / "sproutwall-platform-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the directory, so it needs a writable
    // buffer.
    dir = mkdtemp(pattern.data());
    return dir;
  }
  fs::path dir;
};

TEST_F(PlatformTest, DeviceIdIsMadeOnceAndSurvivesARestart) {
  StartEngine(TempDir());
  std::string id = Platform::DeviceUniqueIdentifier();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);
  EXPECT_EQ(GamePrefs::GetString(Platform::kDeviceIdKey), id);

  // Passes dir and not TempDir(), as it is the same data directory that makes this the same
  // device.
  StartEngine(dir);
  EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);

  StartEngine(TempDir(), /*seed=*/1);
  EXPECT_NE(Platform::DeviceUniqueIdentifier(), id) << "another device, the same gameplay seed";
}

TEST_F(PlatformTest, AMalformedStoredDeviceIdIsReplaced) {
  // Each value breaks the form in its own way: empty, not hexadecimal, 32 digits but in upper
  // case, and lower case but only 20 digits.
  for (const char* stored : {"", "not-an-id", "ABCDEF0123456789ABCDEF0123456789", "0123456789abcdef0123"}) {
    StartEngine();
    GamePrefs::SetString(Platform::kDeviceIdKey, stored);
    std::string id = Platform::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << "stored: " << stored;
    // The new id must also be stored, or the next start would find the malformed one again.
    EXPECT_EQ(GamePrefs::GetString(Platform::kDeviceIdKey), id);
  }
}

TEST_F(PlatformTest, FactsHaveSensibleDefaultsAndCanBeSet) {
  EXPECT_EQ(Platform::PlatformName(), "Linux");
  EXPECT_EQ(Platform::ApplicationVersion(), SPROUTWALL_VERSION);
  EXPECT_FALSE(Platform::DeviceModel().empty());
  EXPECT_FALSE(Platform::DeviceName().empty());
  EXPECT_EQ(Platform::ScreenWidth(), 1080);
  EXPECT_EQ(Platform::ScreenHeight(), 1920);

  Platform::SetDeviceModel("Pixel Box 3");
  Platform::SetScreenSize(1536, 2048);
  // Forces the answer both ways, so the checks do not depend on whether the test machine has a
  // network.
  Platform::SetReachabilityOverride(false);
  EXPECT_EQ(Platform::DeviceModel(), "Pixel Box 3");
  EXPECT_EQ(Platform::ScreenWidth(), 1536);
  EXPECT_FALSE(Platform::IsNetworkReachable());
  Platform::SetReachabilityOverride(true);
  EXPECT_TRUE(Platform::IsNetworkReachable());

  StartEngine();
  EXPECT_EQ(Platform::ScreenWidth(), 1080) << "a new context starts from the defaults";
  EXPECT_NE(Platform::DeviceModel(), "Pixel Box 3");
}

TEST_F(PlatformTest, VibrationsAreRecordedAndHandedToTheHandler) {
  std::vector<int> handled;
  Platform::SetVibrationHandler([&](int ms) { handled.push_back(ms); });
  Platform::Vibrate(30);
  // A length of zero is no vibration: it is not counted, not recorded and not handed on.
  Platform::Vibrate(0);
  Platform::Vibrate(20);
  EXPECT_EQ(Platform::VibrationCount(), 2u);
  EXPECT_EQ(Platform::RecentVibrations(), (std::vector<int>{30, 20}));
  EXPECT_EQ(handled, (std::vector<int>{30, 20}));
}

TEST_F(PlatformTest, OnlySafeLinksOfTheFourSchemesAreLaunched) {
  std::vector<std::vector<std::string>> launched;
  // Takes the place of the system launcher and keeps each argument list; returning true reports a
  // successful launch.
  Platform::SetLinkLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  struct Case {
    // A string and not a char pointer, so that a link can contain a NUL. That row passes its
    // length of 12, as a bare literal would end at the NUL.
    std::string url;
    bool opens;
  };
  // The rows show the rules: the scheme may be in upper case, a web link needs a host, mailto
  // needs an address, and a percent sign needs two hex digits. Spaces, control bytes and bytes
  // outside ASCII are refused. Parentheses pass in the mailto row, but "$(" does not.
  const std::vector<Case> cases = {
      {"https://example.com/app?id=com.tavrin.sproutwall&ref=house", true},
      {"http://example.com/", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"market://details?id=com.tavrin.sproutwall", true},
      {"mailto:help@example.com?subject=Sproutwall_Ver:0.1.0_Device:Box%20(2019)&body=", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hi", false},
      {"ftp://example.com/", false},
      {"example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"http://x/$(rm -rf ~)", false},
      {"http://x/$(reboot)", false},
      {"http://x/`reboot`", false},
      {"http://x/a|b", false},
      {"http://x/a b", false},
      {"http://x/a\nb", false},
      {"http://x/a\tb", false},
      {std::string("http://x/a\0b", 12), false},
      {"http://x/caf\xC3\xA9", false},
      {"http://x/100%", false},
      {"http://x/%zz", false},
      {"", false},
      {"https://example.com/" + std::string(5000, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Both records are emptied for each row, so an error or a launch from an earlier link cannot
    // count for this one.
    log.Clear();
    launched.clear();
    EXPECT_EQ(Platform::OpenURL(c.url), c.opens);
    if (c.opens) {
      ASSERT_EQ(launched.size(), 1u);
      // The link is an argument of its own and arrives unchanged, upper case included.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(launched.empty());
      EXPECT_TRUE(log.ContainsError("Refused to open the link"));
    }
  }
  // One entry for each of the five rows that open; refused links are not recorded.
  EXPECT_EQ(Platform::OpenedLinks().size(), 5u);
}

TEST_F(PlatformTest, WithoutALauncherLinksAreOnlyRecorded) {
  // With no launcher installed the call still reports success.
  EXPECT_TRUE(Platform::OpenURL("market://details?id=com.tavrin.sproutwall"));
  EXPECT_EQ(Platform::OpenedLinks(), (std::vector<std::string>{"market://details?id=com.tavrin.sproutwall"}));
}

// The system launcher passes each argument as it is: a name full of shell syntax is just a name.
TEST_F(PlatformTest, SystemLauncherStartsTheProgramWithoutAShell) {
  fs::path target = TempDir() / "a b;$(touch pwned)'";
  ASSERT_TRUE(Platform::LaunchWithSystem({"touch", target.string()}));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The launcher may return before touch has created the file, so this looks again every 5 ms for
  // up to ten seconds.
  while (!fs::exists(target) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(fs::exists(target));
  // A shell would have run the touch inside the name and left a file called pwned, so both the
  // target's directory and the working directory are checked.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  // A missing program must make the call itself return false, not fail unnoticed after it.
  EXPECT_FALSE(Platform::LaunchWithSystem({"sproutwall-no-such-program"}));
  EXPECT_TRUE(log.ContainsError("Cannot launch sproutwall-no-such-program"));
}

// A desktop window: away for over a second is the background; a quick glance elsewhere is nothing.
TEST(BackgroundRuleTest, PausesAfterASecondAwayAndResumesOnlyWhatItPaused) {
  BackgroundRule rule;
  rule.Left(10);
  EXPECT_EQ(rule.Poll(10.5), BackgroundChange::None);
  EXPECT_EQ(rule.Returned(), BackgroundChange::None) << "back within the second: nothing happened";
  // Coming back has to forget the first departure: counted from 10, this would be ten seconds away
  // and a pause.
  EXPECT_EQ(rule.Poll(20), BackgroundChange::None);

  rule.Left(30);
  rule.Left(30.9);  // minimised after losing focus: still counted from the first
  // 31.0 is exactly one second after 30 and not yet over it; 31.01 is. Counted from 30.9 it would
  // be only 0.11 seconds and no pause would come.
  EXPECT_EQ(rule.Poll(31.0), BackgroundChange::None);
  EXPECT_EQ(rule.Poll(31.01), BackgroundChange::Pause);
  EXPECT_EQ(rule.Poll(40), BackgroundChange::None) << "paused once";
  EXPECT_EQ(rule.Returned(), BackgroundChange::Resume);
  EXPECT_FALSE(rule.Away());
}

}  // namespace
