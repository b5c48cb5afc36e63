// The settings panel: switches shown from the record, applied at once and kept across a restart; the
// store and support links; the standard button's press feedback; the mail link's encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio/audio.h"
#include "engine/input/input_queue.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/vibration.h"
#include "shell/sound_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/ads_free_gem_button_controller.h"
#include "ui/notice_ui.h"
#include "ui/scale_button.h"
#include "ui/setting_panel.h"
#include "ui/toggle_button.h"
#include "ui/ui_controller.h"

namespace {

// Starts the game from a seeded record, works the settings panel by pointer events or direct
// calls, and checks the effects outside it. Those show in the record, in the recording audio
// backend, and in the platform's list of opened links and its vibration count. Start seeds the
// record before the game starts, then runs three frames so that the switches are applied. Most
// tests open the panel and wait 0.4 s of real time before they tap. The MailLinkTest cases call
// static functions and need no game.
class SettingPanelTest : public GameTest {
 protected:
  void Start(const GameData& gd) {
    SeedRecord(gd);
    StartGame();
    ui = UIController::Instance();
    panel = ui->SettingPanel;
    ASSERT_NE(panel, nullptr);
    Frames(3);  // the main screen's start-up applies the switches
  }
  // Looked up on each call, so it stays right after a test has started a second engine.
  NullAudioBackend& recorder() { return *Audio::Current().Recorder(); }
  Vector2 ScreenOf(const Transform& transform) {
    // Brings the layout up to date first, or the position could be that of an earlier layout.
    Canvas::ForceUpdateCanvases();
    return Camera::MainView().WorldToScreen(transform.position()).xy();
  }
  void Tap(const Transform& transform) {
    const Vector2 at = ScreenOf(transform);
    // Press and release go into separate frames, so the button handles them as two steps of one
    // click.
    Input::PushPointerDown(at);
    Frames(1);
    Input::PushPointerUp(at);
    Frames(1);
  }
  Button* ButtonOf(ToggleButton* toggle) { return toggle->gameObject().GetComponent<Button>(); }

  UIController* ui = nullptr;
  SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, TheSettingsButtonOpensThePanelWithTheRecordsSwitches) {
  GameData gd = Veteran();
  // Music stays on while the other two are off, so a switch wired to the wrong setting shows up.
  gd.SFXOn = false;
  gd.VIBOn = false;
  Start(gd);
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect1)) << "muted from the start";
  EXPECT_FALSE(recorder().IsMuted(AudioChannel::Music));
  Tap(ui->BtnSetting->transform());
  ASSERT_TRUE(panel->IsOpen);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(panel->TBSFX->Toggle);
  EXPECT_TRUE(panel->TBBGM->Toggle);
  EXPECT_FALSE(panel->TBVIB->Toggle);
  EXPECT_EQ(panel->TxtVer->text, "Ver " + Platform::ApplicationVersion());
  EXPECT_EQ(panel->TxtDeviceID->text, Platform::DeviceUniqueIdentifier());
  // A switch shown from the record goes straight to the idle state. A tap plays ToggleOff instead,
  // as the music test checks.
  EXPECT_EQ(panel->TBSFX->Anim->CurrentStateName(), "ToggleOffIdle");
}

TEST_F(SettingPanelTest, MusicSwitchedOffAndOnDuringTheBossKeepsTheBossTune) {
  Start(Veteran());
  // The boss tune must already be playing, so that switching music back on has a tune other than
  // the usual one to keep.
  SoundController::Instance()->PlayBGM("bgBoss");
  panel->OnOpen();
  AdvanceReal(0.4);
  Tap(ButtonOf(panel->TBBGM)->transform());
  EXPECT_FALSE(GD().BGMOn);
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Music));
  EXPECT_EQ(panel->TBBGM->Anim->CurrentStateName(), "ToggleOff");
  Tap(ButtonOf(panel->TBBGM)->transform());
  EXPECT_TRUE(GD().BGMOn);
  EXPECT_FALSE(recorder().IsMuted(AudioChannel::Music));
  EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "bgBoss");
  EXPECT_TRUE(Audio::Current().IsPlaying(AudioChannel::Music));
}

TEST_F(SettingPanelTest, SoundOffSilencesEffectsAndVibrationOffSilencesEveryVibration) {
  Start(Veteran());
  panel->OnOpen();
  AdvanceReal(0.4);
  Tap(ButtonOf(panel->TBSFX)->transform());
  Tap(ButtonOf(panel->TBVIB)->transform());
  EXPECT_FALSE(GD().SFXOn);
  EXPECT_FALSE(GD().VIBOn);
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect1));
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect2));
  // The count is compared with its earlier value, so vibrations from before the switch do not
  // matter.
  const uint64_t before = Platform::VibrationCount();
  Vibration::Vibrate(30);
  EXPECT_EQ(Platform::VibrationCount(), before);
}

TEST_F(SettingPanelTest, TheSwitchesPersistAcrossARestart) {
  // Declared before both engines are started, since the two runs share this folder and the saved
  // record has to outlive the first.
  TempDir dir;
  StartEngine(dir.path());
  InstallGame(*engine);
  Start(Veteran());
  panel->OnOpen();
  AdvanceReal(0.4);
  for (ToggleButton* toggle : {panel->TBSFX, panel->TBBGM, panel->TBVIB}) Tap(ButtonOf(toggle)->transform());
  engine->Quit();

  StartEngine(dir.path());
  InstallGame(*engine);
  // StartGame is called without seeding, because a seeded record would replace the one saved by
  // the first run.
  StartGame();
  Frames(3);
  EXPECT_FALSE(GD().SFXOn);
  EXPECT_FALSE(GD().BGMOn);
  EXPECT_FALSE(GD().VIBOn);
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect1));
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Music));
  // The panel member still points into the first run, so the panel is fetched anew from the
  // controller.
  UIController::Instance()->SettingPanel->OnOpen();
  EXPECT_FALSE(UIController::Instance()->SettingPanel->TBSFX->Toggle);
}

TEST_F(SettingPanelTest, TheStoreButtonOpensTheStorePageAndCloses) {
  Start(Veteran());
  panel->OnOpen();
  AdvanceReal(0.4);
  Tap(panel->BtnCheckUpdate->transform());
  // Stops the test here if nothing was opened, because back() on an empty list is undefined.
  ASSERT_FALSE(Platform::OpenedLinks().empty());
  EXPECT_EQ(Platform::OpenedLinks().back(), "market://details?id=com.tavrin.sproutwall");
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(SettingPanelTest, TheSupportMailCarriesAnEncodedSubjectThatNoDeviceNameCanBreakOutOf) {
  Start(Veteran());
  ASSERT_EQ(panel->EMAIL_ADDRESS, "support@sproutwall.example") << "from the built-in settings";
  // The name tries to end the subject with & and to start new lines. The expected link has the
  // apostrophe and line break removed, and &, =, @ and ? encoded, so all of it stays inside the
  // subject.
  Platform::SetDeviceModel("Pixel’s 7 Pro&cc=x@evil.example\r\n?x");
  panel->ProductName = "Sprout wall";
  panel->OnOpen();
  panel->OnContact();
  ASSERT_FALSE(Platform::OpenedLinks().empty());
  EXPECT_EQ(Platform::OpenedLinks().back(),
            "mailto:support@sproutwall.example?subject=Sprout%20wall_Ver%3A" +
                Platform::ApplicationVersion() + "_User%3A" + Platform::DeviceUniqueIdentifier() +
                "_Device%3APixels%207%20Pro%26cc%3Dx%40evil.example%3Fx&body=");
  EXPECT_FALSE(panel->IsOpen);
}

TEST_F(SettingPanelTest, ASupportAddressThatIsNotAMailAddressOpensNothing) {
  Start(Veteran());
  const size_t before = Platform::OpenedLinks().size();
  // An address that brings its own query would add a cc field before the subject, so the whole
  // address is refused and an error is logged.
  panel->EMAIL_ADDRESS = "support@sproutwall.example?cc=x@evil.example";
  panel->OnOpen();
  panel->OnContact();
  EXPECT_EQ(Platform::OpenedLinks().size(), before);
  EXPECT_TRUE(log.ContainsError("support mail address"));
}

TEST(MailLinkTest, SubjectAndBodyAreCleanedThenPercentEncoded) {
  // Curly apostrophes and control characters are removed, including DEL and the two-byte C1 code.
  // Other characters outside letters, digits and - _ . ~ become %XX for each UTF-8 byte, so é
  // gives %C3%A9 and a space gives %20. The C1 literal is split in two because the e of "end"
  // would otherwise be read as part of the hex escape.
  struct Case {
    const char* subject;
    const char* body;
    const char* link;
  } cases[] = {
      {"Plain", "", "mailto:a@b.example?subject=Plain&body="},
      {"a b-c_d.e~f", "x y", "mailto:a@b.example?subject=a%20b-c_d.e~f&body=x%20y"},
      {"it’s", "", "mailto:a@b.example?subject=its&body="},
      {"a&b=c?d#e%f+g", "", "mailto:a@b.example?subject=a%26b%3Dc%3Fd%23e%25f%2Bg&body="},
      {"line\r\nbreak\ttab\x7f", "", "mailto:a@b.example?subject=linebreaktab&body="},
      {"c1\xC2\x85"
       "end",
       "", "mailto:a@b.example?subject=c1end&body="},
      {"caf\xC3\xA9", "\xE6\xBC\xA2", "mailto:a@b.example?subject=caf%C3%A9&body=%E6%BC%A2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    EXPECT_EQ(SettingPanel::MailLink("a@b.example", c.subject, c.body), c.link);
  }
}

TEST(MailLinkTest, OnlyAPlainMailAddressIsAccepted) {
  for (const char* good : {"a@b.example", "first.last+tag@mail.sproutwall.example"})
    EXPECT_TRUE(SettingPanel::IsMailAddress(good)) << good;
  // Covers an empty or missing part, a domain without a dot or with an empty label, a second @, a
  // space, a trailing newline and added link fields.
  for (const char* bad : {"", "a", "a@b", "@b.example", "a@b.example?cc=c@d.example", "a b@c.example",
                          "a@b.example&body=x", "a@b.example\n", "a@@b.example", "a@b..example"})
    EXPECT_FALSE(SettingPanel::IsMailAddress(bad)) << bad;
  // A refused address gives an empty link, not one with the extra part cut off.
  EXPECT_EQ(SettingPanel::MailLink("a@b.example?cc=c@d.example", "s", "b"), "");
}

TEST_F(SettingPanelTest, AUsableButtonSqueezesAndSoundsAndADisabledOneRunsItsAction) {
  Start(Veteran());
  panel->OnOpen();
  AdvanceReal(0.4);
  ScaleButton* rate = panel->BtnCheckUpdate;
  const Vector2 at = ScreenOf(rate->transform());
  // Drops the sounds played so far, so that the list below holds this press alone.
  recorder().ClearEvents();
  Input::PushPointerDown(at);
  Frames(1);
  EXPECT_FLOAT_EQ(rate->transform().localScale().x, ScaleButton::kPressedScale);
  EXPECT_EQ(recorder().PlayedClips(), (std::vector<std::string>{"button"}));
  Input::PushPointerUp(ScreenOf(ui->BtnSetting->transform()));  // released elsewhere: no click
  Frames(1);
  EXPECT_FLOAT_EQ(rate->transform().localScale().x, 1);
  EXPECT_TRUE(panel->IsOpen);

  int disabledTaps = 0;
  // Counts runs of the action that a disabled button performs in place of its click.
  rate->DisableAction.AddListener([&] { ++disabledTaps; });
  rate->SetInteractable(false);
  EXPECT_NE(rate->Img->material, nullptr) << "grey";
  recorder().ClearEvents();
  // The panel staying open afterwards shows that the normal click, which opens the store and
  // closes the panel, did not run.
  Tap(rate->transform());
  EXPECT_EQ(disabledTaps, 1);
  EXPECT_TRUE(recorder().PlayedClips().empty()) << "no button sound";
  EXPECT_FLOAT_EQ(rate->transform().localScale().x, 1) << "no squeeze either";
  EXPECT_TRUE(panel->IsOpen);
  rate->SetInteractable(true);
  EXPECT_EQ(rate->Img->material, nullptr);
}

TEST_F(SettingPanelTest, ATapOnTheSpentFreeGemButtonShowsItsNoticeWithoutTheButtonSound) {
  GameData gd = Veteran();
  gd.CountWatchFreeGem = 3;
  gd.TimeWatchFreeGem = 300;
  Start(gd);
  // Check reads the seeded count and time and disables the button, which the next assertion relies
  // on.
  ui->GOBtnFreeGems->GetComponent<AdsFreeGemButtonController>()->Check();  // the daily cap is spent
  Button* freeGem = ui->GOBtnFreeGems->GetComponent<Button>();
  ASSERT_FALSE(freeGem->interactable);
  // Makes sure the button has the component that plays the press sound, or the silence below would
  // prove nothing.
  ASSERT_NE(ui->GOBtnFreeGems->GetComponent<ScaleButton>(), nullptr);
  recorder().ClearEvents();
  Tap(freeGem->transform());
  EXPECT_EQ(NoticeUI::Instance()->TxtContent->text, "Reward video is not available!");
  EXPECT_TRUE(recorder().PlayedClips().empty());
}

}  // namespace
