// The sound service over the recording backend: channel choice, music, stop, mute and volume.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the sound service through its recording backend, which notes what each channel was told
// to play. Clips are a name and a length in seconds, so a channel falls silent when the clock
// passes that length.
class AudioTest : public EngineTest {
 protected:
  Audio& audio() { return Audio::Current(); }
  // Fetched anew on each call, because replacing the backend also replaces the recorder. Do not
  // keep the reference across SetBackend.
  NullAudioBackend& recorder() { return *audio().Recorder(); }

  AudioClip hit{"hit", 0.5f, {}};
  AudioClip merge{"merge_success", 0.5f, {}};
  AudioClip coin{"coin", 0.5f, {}};
  AudioClip bgm{"BGM1", 60, {}};
  AudioClip boss{"bgBoss", 60, {}};
};

// No time passes between the first four calls, so "least recent" has to follow the order of the
// starts and not the clock.
TEST_F(AudioTest, EffectsTakeTheFirstSilentChannelElseTheLeastRecentOne) {
  EXPECT_EQ(audio().PlayEffect(hit), AudioChannel::Effect1);
  EXPECT_EQ(audio().PlayEffect(merge), AudioChannel::Effect2) << "the first still sounds";
  EXPECT_EQ(audio().PlayEffect(coin), AudioChannel::Effect1) << "both sound: the older start is reused";
  // Effect1 was restarted by the coin, which leaves the merge sound on Effect2 as the older one.
  EXPECT_EQ(audio().PlayEffect(hit), AudioChannel::Effect2);
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Effect1), (std::vector<std::string>{"hit", "coin"}));
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Effect2),
            (std::vector<std::string>{"merge_success", "hit"}));

  AdvanceReal(0.6);  // every one-shot has ended, on real time
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Effect1));
  EXPECT_EQ(audio().PlayEffect(coin), AudioChannel::Effect1);
}

TEST_F(AudioTest, OneShotsLayerOverEachOtherAndRunOnRealTime) {
  // Freezes game time, so only real time can end the clips.
  Time::SetTimeScale(0);
  audio().PlayOneShot(AudioChannel::Effect2, AudioClip{"win_stage", 2, {}});
  AdvanceReal(1);
  audio().PlayOneShot(AudioChannel::Effect2, hit);
  EXPECT_TRUE(audio().IsPlaying(AudioChannel::Effect2));
  // At 1.9 s the short clip, started at 1.0, ended at 1.5, while the long one runs to 2.0. The
  // channel must follow the latest end, not the latest start.
  AdvanceReal(0.9);
  EXPECT_TRUE(audio().IsPlaying(AudioChannel::Effect2))
      << "the long clip outlasts the short one laid over it";
  AdvanceReal(0.2);
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Effect2));
}

TEST_F(AudioTest, MusicLoopsUntilStoppedAndIsReplacedByTheNextTrack) {
  audio().PlayMusic(bgm);
  // Twice the length of the track, so it can still be playing only by looping.
  AdvanceReal(120);
  EXPECT_TRUE(audio().IsPlaying(AudioChannel::Music));
  EXPECT_TRUE(recorder().IsLooping(AudioChannel::Music));
  audio().PlayMusic(boss);
  EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "bgBoss");
  audio().StopMusic();
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Music));
  EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "");

  audio().PlayMusic(boss, false);
  // One second more than the track's 60.
  AdvanceReal(61);
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Music)) << "without loop a track ends";
}

TEST_F(AudioTest, MutingKeepsEveryChannelPlayingSilently) {
  audio().PlayMusic(boss);
  audio().PlayEffect(hit);
  audio().MuteMusic(true);
  audio().MuteEffects(true);
  EXPECT_TRUE(audio().IsPlaying(AudioChannel::Music));
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Music));
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect1));
  // Only the first effect channel was in use, but muting effects covers both, so a later sound on
  // the second is silent too.
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect2));
  audio().MuteMusic(false);
  EXPECT_FALSE(recorder().IsMuted(AudioChannel::Music));
  EXPECT_EQ(recorder().CurrentClip(AudioChannel::Music), "bgBoss") << "unmuting does not restart music";
  // A restart would have added a second entry to the record.
  EXPECT_EQ(recorder().PlayedClips(AudioChannel::Music).size(), 1u);

  audio().StopEffects();
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Effect1));
  EXPECT_TRUE(audio().IsMuted(AudioChannel::Effect1)) << "stopping keeps the mute";
}

// The service holds these settings itself and hands them to each backend it is given.
TEST_F(AudioTest, MuteAndVolumeCarryOverToANewBackend) {
  audio().MuteEffects(true);
  audio().SetVolume(AudioChannel::Music, 1.7f);
  // Volumes above 1 are cut to 1.
  EXPECT_EQ(audio().Volume(AudioChannel::Music), 1.0f);
  audio().SetVolume(AudioChannel::Music, 0.25f);
  // Null selects a new recording backend, which starts without any settings of its own.
  audio().SetBackend(nullptr);
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect1));
  EXPECT_TRUE(recorder().IsMuted(AudioChannel::Effect2));
  EXPECT_FALSE(recorder().IsMuted(AudioChannel::Music));
  EXPECT_EQ(recorder().Volume(AudioChannel::Music), 0.25f);
}

// A nameless clip is dropped before it reaches the backend, so the record stays empty.
TEST_F(AudioTest, ClipsWithoutANamePlayNothing) {
  audio().PlayEffect(AudioClip{});
  audio().PlayMusic(AudioClip{});
  EXPECT_TRUE(recorder().PlayedClips().empty());
  EXPECT_FALSE(audio().IsPlaying(AudioChannel::Music));
}

TEST_F(AudioTest, TheRecordKeepsTheLatestEventsInOrder) {
  // Ten more than the record can hold, so clips "0" to "9" are pushed out and "10" becomes the
  // oldest.
  const size_t total = NullAudioBackend::kKeptEvents + 10;
  for (size_t i = 0; i < total; ++i)
    audio().PlayOneShot(AudioChannel::Effect1, AudioClip{std::to_string(i), 0, {}});
  std::vector<std::string> played = recorder().PlayedClips();
  ASSERT_EQ(played.size(), NullAudioBackend::kKeptEvents);
  EXPECT_EQ(played.front(), "10");
  EXPECT_EQ(played.back(), std::to_string(total - 1));
  // The counter includes events that have been dropped, so it can exceed the number kept.
  EXPECT_EQ(recorder().EventCount(), total);
}

}  // namespace
