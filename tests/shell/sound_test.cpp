// The game's sounds: every clip of the table synthesised to its length, and the sound controller's
// channels, unknown names, switches and the boss alarm on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "shell/sound_clips.h"
#include "shell/sound_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the synthesised clips as data first, then the sound controller through a recording audio
// backend. The clip tests compare names, lengths, loudness and repeatability directly on the
// samples. The controller tests give a controller the full clip table, ask it for sounds and
// music, and read from the recorder what was played on which channel, moving real time on by hand
// where sounds must end or the alarm must repeat.
const std::vector<std::string> kClipNames{"BGM1",
                                          "bgBoss",
                                          "Arlam",
                                          "button",
                                          "hit",
                                          "skill_crit",
                                          "skill_freeze",
                                          "skill_slow",
                                          "merge_success",
                                          "flower_pot_land",
                                          "win_wave",
                                          "win_stage",
                                          "unlock_plant",
                                          "coin",
                                          "gem",
                                          "zb1",
                                          "zb2",
                                          "pig",
                                          "dog"};

TEST(SoundClipsTest, EveryClipTheGamePlaysIsSynthesisedToItsLengthAndIsNotSilent) {
  std::vector<AudioClip> clips = SoundClips::All();
  std::vector<std::string> names;
  for (const AudioClip& c : clips) names.push_back(c.name);
  // Comparing whole vectors also fixes the order and catches a clip that is missing, extra or
  // listed twice.
  EXPECT_EQ(names, kClipNames);
  for (AudioClip& clip : clips) {
    SCOPED_TRACE(clip.name);
    ASSERT_TRUE(clip.samples);
    EXPECT_FALSE(clip.samples->Rendered()) << "nothing rendered before it is needed";
    // Looks at the raw floats, since a NaN might no longer be recognisable in the stored samples.
    // This render is separate from the clip's own samples, which are made by Get below.
    for (float v : SoundClips::Render(clip.name))
      ASSERT_TRUE(std::isfinite(v)) << "the synthesiser made a NaN or infinity";
    const ClipPcm& pcm = *clip.samples->Get();
    // Rounded to the nearest sample, so a product that falls a hair under a whole number does not
    // lose one.
    EXPECT_EQ(pcm.size(), static_cast<size_t>(std::lround(clip.length * kAudioSampleRate)));
    // Summed in double: a float total would lose the small squares as it grows over a long clip.
    double sum = 0;
    float peak = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
      const float v = pcm[i];
      sum += static_cast<double>(v) * v;
      peak = std::max(peak, std::abs(v));
    }
    const double rms = std::sqrt(sum / static_cast<double>(pcm.size()));
    // An empty clip fails here too: 0 / 0 is NaN, and no comparison with NaN holds.
    EXPECT_GT(rms, 0.02) << "audible";
    EXPECT_LE(peak, 0.8f) << "headroom for the mix";
    EXPECT_GT(peak, 0.5f);
    // Let go (a sound device does that with clips it has not played lately) and made again: the same.
    std::vector<float> before(pcm.size());
    // Copied out because Release gives up the samples that pcm refers to; pcm may not be read
    // after it.
    for (size_t i = 0; i < pcm.size(); ++i) before[i] = pcm[i];
    ASSERT_TRUE(clip.samples->Release());
    const ClipPcm& again = *clip.samples->Get();
    ASSERT_EQ(again.size(), before.size());
    // Exact equality: a clip made again during play has to be the same sound, so nothing in the
    // synthesis may vary from run to run.
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(again[i], before[i]) << "sample " << i;
  }
}

TEST(SoundClipsTest, TheSkillHitsSoundUnlikeThePlainHitAndTheRenderRepeats) {
  const PcmSamples hit = SoundClips::Render("hit");
  for (const char* skill : {"skill_crit", "skill_freeze", "skill_slow"}) {
    const PcmSamples other = SoundClips::Render(skill);
    // A different length is enough to prove that the skill sound is not a copy of the plain hit.
    EXPECT_NE(other.size(), hit.size()) << skill;
  }
  EXPECT_EQ(SoundClips::Render("skill_freeze"), SoundClips::Render("skill_freeze"));
  EXPECT_TRUE(SoundClips::Render("no_such_clip").empty());
}

class SoundControllerTest : public EngineTest {
 protected:
  // The clips are assigned before the controller's first frame. The events of that frame are then
  // cleared, so a test counts only the sounds it asked for.
  void SetUp() override {
    EngineTest::SetUp();
    sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
    sound->AudioClips = SoundClips::All();
    Frames(1);
    recorder().ClearEvents();
  }
  // Dereferences the recorder directly, so the current audio must be running on the recording
  // backend.
  NullAudioBackend& recorder() { return *Audio::Current().Recorder(); }
  // Counts plays on all channels since the events were last cleared.
  int Count(const std::string& clip) {
    auto played = recorder().PlayedClips();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }

  SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, EffectsOfOneFrameGoOnBothChannelsAndAThirdLayersOnTheSecond) {
  sound->PlaySound("hit");
  sound->PlaySound("coin");
  sound->PlaySound("merge_success");
  // No time passes between the three calls, so the first sound still holds channel one. The second
  // goes to channel two, and the third joins it there instead of cutting off the first.
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Effect1), (std::vector<std::string>{"hit"}));
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Effect2),
            (std::vector<std::string>{"coin", "merge_success"}));
  AdvanceReal(0.5);  // every one has ended
  sound->PlaySound("gem");
  // With both channels free again, the choice returns to the first.
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Effect1).back(), "gem");
}

TEST_F(SoundControllerTest, AnUnknownClipPlaysNothing) {
  sound->PlayBGM("BGM1");
  // Clears only the list of plays; the channel still knows its current clip, which the check on
  // the music below needs.
  recorder().ClearEvents();
  sound->PlaySound("no_such_clip");
  sound->PlayBGM("no_such_music");
  EXPECT_TRUE(recorder().PlayedClips().empty());
  EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "BGM1") << "the music goes on";
  EXPECT_EQ(sound->GetAudioClipByName("no_such_clip"), nullptr);
  ASSERT_NE(sound->GetAudioClipByName("zb2"), nullptr);
  EXPECT_EQ(sound->GetAudioClipByName("zb2")->name, "zb2");
}

TEST_F(SoundControllerTest, MusicStartsMutedUntilInitAppliesTheSwitches) {
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Music));
  struct Case {
    bool sfx, bgm;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  // The switches are applied to the same controller again and again, so both turning off and
  // turning back on are covered.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " bgm " << c.bgm);
    sound->Init(c.sfx, c.bgm);
    EXPECT_EQ(recorder().IsMuted(AudioChannel::Effect1), !c.sfx);
    EXPECT_EQ(recorder().IsMuted(AudioChannel::Effect2), !c.sfx);
    EXPECT_EQ(recorder().IsMuted(AudioChannel::Music), !c.bgm);
    // Holds with the music switched off as well: the switch mutes the channel, and the looping
    // clip stays in place.
    EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "BGM1");
    EXPECT_TRUE(recorder().IsLooping(AudioChannel::Music));
  }
}

TEST_F(SoundControllerTest, TheAlarmRepeatsEveryElevenSecondsOfRealTimeWhilePaused) {
  Time::SetTimeScale(0);
  sound->PlayWarning();
  EXPECT_EQ(Count("Arlam"), 1);
  // The alarm sounds at once and then after each interval. Stopping 0.1 short and then going 0.2
  // on brackets the repeat: with an interval of 11, one play at 10.9 and two at 11.1.
  AdvanceReal(SoundController::kWarningInterval - 0.1);
  EXPECT_EQ(Count("Arlam"), 1);
  AdvanceReal(0.2);
  EXPECT_EQ(Count("Arlam"), 2);
  AdvanceReal(SoundController::kWarningInterval);
  EXPECT_EQ(Count("Arlam"), 3);
  // The restart comes at 22.1, sounds at once and moves the next repeat to 33.1. A first loop left
  // running would add its own at 33 and make six plays by 33.2, not five.
  sound->PlayWarning();  // a second start does not double the alarm
  EXPECT_EQ(Count("Arlam"), 4);
  AdvanceReal(SoundController::kWarningInterval + 0.1);
  EXPECT_EQ(Count("Arlam"), 5);
  sound->StopWarning();
  EXPECT_FALSE(sound->CPlayWarning.IsRunning());
  // Three whole intervals without a new play show that the repeat has ended, not merely been put
  // off.
  AdvanceReal(3 * SoundController::kWarningInterval);
  EXPECT_EQ(Count("Arlam"), 5);
}

TEST_F(SoundControllerTest, StopSoundSilencesBothEffectChannelsAndStopBgmTheMusic) {
  // The music runs first, so the test can show that stopping the effects leaves it playing.
  sound->PlayBGM("bgBoss");
  sound->PlaySound("win_stage");
  sound->PlaySound("unlock_plant");
  // Both channels must be busy beforehand, or the silence checked below would prove nothing.
  ASSERT_TRUE(Audio::Current().IsPlaying(AudioChannel::Effect1) &&
              Audio::Current().IsPlaying(AudioChannel::Effect2));
  sound->StopSound();
  EXPECT_FALSE(Audio::Current().IsPlaying(AudioChannel::Effect1));
  EXPECT_FALSE(Audio::Current().IsPlaying(AudioChannel::Effect2));
  EXPECT_TRUE(Audio::Current().IsPlaying(AudioChannel::Music));
  sound->StopBGM();
  EXPECT_FALSE(Audio::Current().IsPlaying(AudioChannel::Music));
}

}  // namespace
