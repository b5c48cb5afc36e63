// The software mixer and the synthesiser: layering, looping, muting in place, the limit, note lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/pcm_mixer.h"
#include "engine/audio/synth.h"

namespace {

// With every sample at one level, any step in the mixed output comes from the mixer itself: a
// voice starting, ending or being muted.
std::shared_ptr<const ClipPcm> Constant(size_t length, float value) {
  return std::make_shared<const ClipPcm>(PcmSamples(length, value));
}

// `frames` stereo frames of the mix, left channel only.
std::vector<float> Left(PcmMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames, 2);
  std::vector<float> left;
  for (int f = 0; f < frames; ++f) {
    EXPECT_EQ(out[static_cast<size_t>(f) * 2], out[static_cast<size_t>(f) * 2 + 1]) << "mono on both sides";
    left.push_back(out[static_cast<size_t>(f) * 2]);
  }
  return left;
}

TEST(PcmMixerTest, OneShotsLayerAndEndWithTheirSamples) {
  PcmMixer mixer;
  mixer.PlayOneShot(AudioChannel::Effect1, Constant(4, 0.1f));
  mixer.PlayOneShot(AudioChannel::Effect1, Constant(2, 0.1f));
  EXPECT_TRUE(mixer.IsPlaying(AudioChannel::Effect1));
  EXPECT_FALSE(mixer.IsPlaying(AudioChannel::Effect2));
  // Clips of 4 and 2 samples over 6 frames: both sound in frames 0 and 1, one in 2 and 3, none in
  // 4 and 5. The indices 0, 2 and 4 pick one frame from each stretch.
  std::vector<float> mix = Left(mixer, 6);
  EXPECT_GT(mix[0], mix[2]) << "two voices, then one";
  EXPECT_GT(mix[2], 0);
  EXPECT_EQ(mix[4], 0) << "both over";
  EXPECT_FALSE(mixer.IsPlaying(AudioChannel::Effect1));
}

// The clip's owner may be gone while its sound plays: the mixing thread must not free the samples.
TEST(PcmMixerTest, AFinishedVoiceHoldingTheLastSamplesIsFreedByTheOwnerNotByTheMix) {
  PcmMixer mixer;
  // A weak pointer watches the samples without owning them. Once the block below closes, the
  // mixer's voice is the last owner.
  std::weak_ptr<const ClipPcm> samples;
  {
    auto pcm = Constant(2, 0.1f);
    samples = pcm;
    mixer.PlayOneShot(AudioChannel::Effect1, pcm);
  }
  Left(mixer, 4);
  EXPECT_FALSE(mixer.IsPlaying(AudioChannel::Effect1));
  EXPECT_FALSE(samples.expired()) << "still held after the mix";
  // The finished voice was on another channel, so the release does not depend on its own channel
  // being used again.
  mixer.PlayOneShot(AudioChannel::Effect2, Constant(2, 0.1f));
  EXPECT_TRUE(samples.expired()) << "let go on the owner's next call";
}

TEST(PcmMixerTest, PlayReplacesTheChannelAndALoopWrapsUntilStopped) {
  PcmMixer mixer;
  mixer.PlayOneShot(AudioChannel::Music, Constant(100, 0.3f));
  auto ramp = std::make_shared<const ClipPcm>(PcmSamples{0.1f, 0.2f, 0.3f});
  mixer.Play(AudioChannel::Music, ramp, true);
  // Three samples over seven frames are read as 0, 1, 2, 0, 1, 2, 0, so frames 3 and 6 repeat
  // frame 0.
  std::vector<float> mix = Left(mixer, 7);
  EXPECT_LT(mix[0], mix[1]);
  EXPECT_FLOAT_EQ(mix[3], mix[0]) << "wrapped to the start";
  EXPECT_FLOAT_EQ(mix[6], mix[0]);
  EXPECT_TRUE(mixer.IsPlaying(AudioChannel::Music));
  mixer.Stop(AudioChannel::Music);
  EXPECT_FALSE(mixer.IsPlaying(AudioChannel::Music));
  EXPECT_EQ(Left(mixer, 2), (std::vector<float>{0, 0}));
}

TEST(PcmMixerTest, AMutedChannelMovesOnSilentlyAndResumesWhereItGot) {
  PcmMixer mixer;
  auto ramp = std::make_shared<const ClipPcm>(PcmSamples{0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  mixer.Play(AudioChannel::Music, ramp, false);
  // Taken as a reference from the mixer's own output, so the later comparison does not depend on
  // how the mixer shapes levels. The second Play then starts the clip again from its first sample.
  std::vector<float> unmuted = Left(mixer, 5);
  mixer.Play(AudioChannel::Music, ramp, false);
  mixer.SetMuted(AudioChannel::Music, true);
  // Muted output is zero, yet these two frames use up samples 0 and 1, which leaves the third as
  // the next one heard.
  EXPECT_EQ(Left(mixer, 2), (std::vector<float>{0, 0}));
  mixer.SetMuted(AudioChannel::Music, false);
  std::vector<float> rest = Left(mixer, 3);
  EXPECT_FLOAT_EQ(rest[0], unmuted[2]) << "the third sample, not the first";
}

TEST(PcmMixerTest, ManyLoudVoicesStayWithinFullScale) {
  PcmMixer mixer;
  for (size_t i = 0; i < PcmMixer::kVoicesPerChannel; ++i)
    mixer.PlayOneShot(AudioChannel::Effect1, Constant(50, 1.0f));
  // Every effect voice is at full level and the music is added on top, so the plain sum is beyond
  // 1. All clips outlast the 20 frames, so the limit is tested throughout.
  mixer.Play(AudioChannel::Music, Constant(100, 1.0f), true);
  for (float v : Left(mixer, 20)) {
    EXPECT_LE(std::abs(v), 1.0f);
    EXPECT_GT(v, 0.9f);
  }
}

// Kept at 16 bits: within half a step of the synthesiser's floats, full scale at most, never NaN.
TEST(ClipPcmTest, SamplesKeepTheirValueToHalfAStepAndStayWithinFullScale) {
  // The last values are the edge cases: 1e-6 lies well within half a step of 0, 3 and -7 are held
  // to 1 and -1, and NaN becomes 0.
  const PcmSamples in{0.0f, 1.0f, -1.0f, 0.5f, -0.123456f, 1e-6f, 3.0f, -7.0f, std::nanf("")};
  const std::vector<float> want{0.0f, 1.0f, -1.0f, 0.5f, -0.123456f, 0.0f, 1.0f, -1.0f, 0.0f};
  const ClipPcm pcm(in);
  ASSERT_EQ(pcm.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(pcm[i], want[i], ClipPcm::kStep / 2) << "sample " << i;
  EXPECT_TRUE(ClipPcm(PcmSamples{}).empty());
}

TEST(PcmMixerTest, ANewOneShotOnAFullChannelDropsTheOldest) {
  PcmMixer mixer;
  mixer.PlayOneShot(AudioChannel::Effect1, Constant(1000, 0.1f));
  // Together with the long clip this asks for one voice more than the channel has. Ten frames
  // outlast the 5-sample clips but not the 1000-sample one, so silence afterwards means the long
  // one was dropped.
  for (size_t i = 0; i < PcmMixer::kVoicesPerChannel; ++i)
    mixer.PlayOneShot(AudioChannel::Effect1, Constant(5, 0.1f));
  Left(mixer, 10);
  EXPECT_FALSE(mixer.IsPlaying(AudioChannel::Effect1)) << "the long first one made room";
}

TEST(ClipKeeperTest, ClipsNotPlayedForAWhileLetTheirSamplesGoUnlessAVoiceStillHoldsThem) {
  int renders = 0;
  // Rendering is put off until the samples are needed, and `renders` counts how often it happens.
  // The value is captured by copy because the inner function outlives this call.
  auto clip = [&renders](float value) {
    return std::make_shared<ClipSamples>([&renders, value] {
      ++renders;
      return PcmSamples(64, value);
    });
  };
  auto rare = clip(0.25f), held = clip(0.5f), often = clip(0.75f);
  ClipKeeper keeper;
  std::shared_ptr<const ClipPcm> first = keeper.Get(rare, 0);
  const std::vector<float> before{(*first)[0], (*first)[63]};
  // After this no one outside the keeper holds the rare clip's samples. The values to compare with
  // later were copied out just above.
  first.reset();                                               // its one-shot ended
  std::shared_ptr<const ClipPcm> voice = keeper.Get(held, 1);  // a looping voice keeps playing it
  // The keeper learns the time from its callers, so these calls move its clock as well as keep
  // `often` fresh. By 60 s, rare was last asked for at 0 and held at 1.
  for (double t = 2; t <= 60; t += 2) keeper.Get(often, t);
  EXPECT_FALSE(rare->Rendered()) << "idle for longer than " << ClipKeeper::kIdleSeconds << " s";
  EXPECT_TRUE(held->Rendered()) << "still playing";
  EXPECT_TRUE(often->Rendered());
  // One render for each clip: the thirty requests for `often` shared a single result.
  EXPECT_EQ(renders, 3);
  // Played again: rendered again, the same samples.
  const std::shared_ptr<const ClipPcm> again = keeper.Get(rare, 61);
  EXPECT_EQ(renders, 4);
  EXPECT_EQ((std::vector<float>{(*again)[0], (*again)[63]}), before);
  voice.reset();
  // The sweep happens inside Get, so a request for another clip is needed before held can go. It
  // was last asked for at 1 s, while rare was asked for at 61 s and stays.
  keeper.Get(often, 62);
  EXPECT_FALSE(held->Rendered()) << "its voice ended";
  EXPECT_TRUE(rare->Rendered());
}

TEST(SynthTest, ANoteSoundsForItsHoldAndReleaseAndALoopWrapsItsTail) {
  const float rate = kAudioSampleRate;
  Synth plain(1.0f);
  ASSERT_EQ(plain.Samples().size(), static_cast<size_t>(rate));
  Synth::Note n;
  // The note runs from 0.8 s through 0.1 s of hold and 0.2 s of release to 1.1 s, 0.1 s past the
  // end of a one-second clip. The plain clip cuts that tail off; the looping one carries it to the
  // start.
  n.start = 0.8f;
  n.length = 0.1f;
  n.release = 0.2f;
  n.wave = Wave::Square;
  plain.Add(n);
  // Sums absolute values, since a wave's positive and negative halves would otherwise cancel. The
  // end is exclusive, so `to` may equal the clip's length in seconds.
  auto energy = [&](const PcmSamples& s, float from, float to) {
    float sum = 0;
    for (size_t i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate); ++i)
      sum += std::abs(s[i]);
    return sum;
  };
  EXPECT_EQ(energy(plain.Samples(), 0, 0.79f), 0);
  EXPECT_GT(energy(plain.Samples(), 0.8f, 0.9f), 0);
  EXPECT_GT(energy(plain.Samples(), 0.9f, 1.0f), 0) << "the release rings on";

  Synth loop(1.0f, true);
  loop.Add(n);
  EXPECT_GT(energy(loop.Samples(), 0, 0.09f), 0) << "the release wrapped round to the start";
  // The wrapped tail ends at 0.1 s and the note begins at 0.8 s. The window stops 0.01 s short of
  // each, so rounding to sample positions cannot touch it.
  EXPECT_EQ(energy(loop.Samples(), 0.11f, 0.79f), 0);
}

TEST(SynthTest, NoiseRepeatsForTheSameSeedAndNormalizeSetsThePeak) {
  Synth::Note n;
  n.wave = Wave::Noise;
  n.length = 0.2f;
  Synth a(0.3f, false, 5), b(0.3f, false, 5), c(0.3f, false, 6);
  a.Add(n);
  b.Add(n);
  c.Add(n);
  EXPECT_EQ(a.Samples(), b.Samples());
  EXPECT_NE(a.Samples(), c.Samples());
  // Done after the comparisons above, because it rescales a's samples in place and a would no
  // longer equal b.
  a.Normalize(0.5f);
  float peak = 0;
  for (float v : a.Samples()) peak = std::max(peak, std::abs(v));
  EXPECT_FLOAT_EQ(peak, 0.5f);
  Synth silent(0.1f);
  // Silence has a peak of 0, so there is nothing to scale by. Dividing by that peak would give
  // NaN, which the check below would catch since NaN never equals 0.
  silent.Normalize(0.5f);
  for (float v : silent.Samples()) EXPECT_EQ(v, 0);
}

}  // namespace
