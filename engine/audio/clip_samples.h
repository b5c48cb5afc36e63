// The samples of one clip, rendered on first use so start-up pays only for the sounds it plays, and let go
// of by a playing backend when it has not played them for a while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Mono samples in -1..1 at this rate, for every clip and for the mixer.
inline constexpr int kAudioSampleRate = 22050;

// What the synthesiser writes.
using PcmSamples = std::vector<float>;

// What a clip keeps and the mixer reads: 16 bits a sample, the depth a sound device plays, in half the
// room of floats (the music loops are seconds long and stay once played).
class ClipPcm {
 public:
  static constexpr float kStep = 1.0f / 32767;

  ClipPcm() = default;
  // Each sample clamped to -1..1 and rounded to the nearest step.
  explicit ClipPcm(const PcmSamples& samples);

  size_t size() const { return samples_.size(); }
  bool empty() const { return samples_.empty(); }
  float operator[](size_t i) const { return static_cast<float>(samples_[i]) * kStep; }

 private:
  std::vector<int16_t> samples_;
};

class ClipSamples {
 public:
  using Render = std::function<PcmSamples()>;
  explicit ClipSamples(Render render) : render_(std::move(render)) {}

  // Renders on the first call, then hands out the same buffer. Main thread only; the buffer itself is
  // never changed afterwards, so a mixer thread may read it.
  const std::shared_ptr<const ClipPcm>& Get();
  bool Rendered() const { return pcm_ != nullptr; }
  // Lets the samples go when nothing else holds them (no voice plays them); the next Get renders the same
  // samples again. Main thread only.
  bool Release();

 private:
  Render render_;
  std::shared_ptr<const ClipPcm> pcm_;
};

// What a playing backend asks for: the clip's samples, rendered when not kept, and the samples of the
// clips it has not played for kIdleSeconds let go (the rare ones: a stage's fanfare, the boss music after
// the boss). Main thread only.
class ClipKeeper {
 public:
  static constexpr double kIdleSeconds = 30;

  // `now` in seconds on any clock that only goes forward.
  std::shared_ptr<const ClipPcm> Get(const std::shared_ptr<ClipSamples>& clip, double now);

 private:
  struct Kept {
    std::weak_ptr<ClipSamples> clip;
    double played = 0;
  };
  std::vector<Kept> kept_;  // the clips rendered through it, a few dozen at most
};
