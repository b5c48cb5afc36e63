// The samples of one clip, rendered on first use so start-up pays only for the sounds it plays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

// Mono samples in -1..1 at this rate, for every clip and for the mixer.
inline constexpr int kAudioSampleRate = 22050;

using PcmSamples = std::vector<float>;

class ClipSamples {
 public:
  using Render = std::function<PcmSamples()>;
  explicit ClipSamples(Render render) : render_(std::move(render)) {}

  // Renders on the first call, then hands out the same buffer. Main thread only; the buffer itself is
  // never changed afterwards, so a mixer thread may read it.
  const std::shared_ptr<const PcmSamples>& Get();
  bool Rendered() const { return pcm_ != nullptr; }

 private:
  Render render_;
  std::shared_ptr<const PcmSamples> pcm_;
};
