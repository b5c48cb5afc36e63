// Rendering the synthesised clips (the garden music is rendered when the main screen starts) and mixing
// one device buffer with every channel busy.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/pcm_mixer.h"
#include "shell/sound_clips.h"

namespace {

// The clip name is bound at registration, so one function serves the three captures below, and
// each iteration pays for a whole render.
void BM_RenderClip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundClips::Render(name));
}
BENCHMARK_CAPTURE(BM_RenderClip, GardenMusic, "BGM1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, BossMusic, "bgBoss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, Hit, "hit")->Unit(benchmark::kMicrosecond);

void BM_RenderEveryClip(benchmark::State& state) {
  for (auto _ : state)
    for (AudioClip& clip : SoundClips::All()) benchmark::DoNotOptimize(clip.samples->Get()->size());
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

void BM_MixBusyBuffer(benchmark::State& state) {
  PcmMixer mixer;
  // Both clips are rendered before the timed loop, so their synthesis stays out of the mixing
  // figure.
  auto music = std::make_shared<const ClipPcm>(SoundClips::Render("BGM1"));
  auto hit = std::make_shared<const ClipPcm>(SoundClips::Render("win_stage"));
  mixer.Play(AudioChannel::Music, music, true);
  // Room for 512 frames of 2 channels, 1024 floats, which must match the counts given to Mix
  // below.
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    // A one-shot that has run out is started again before the next mix, so both effect channels
    // are busy for every buffer; this check is timed too.
    for (AudioChannel c : {AudioChannel::Effect1, AudioChannel::Effect2})
      while (mixer.IsPlaying(c) == false) mixer.PlayOneShot(c, hit);
    mixer.Mix(out.data(), 512, 2);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBusyBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
