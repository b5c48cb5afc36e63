// Lazy rendering of a clip's samples, their 16-bit form, and letting go of those not played lately.
#include "engine/audio/clip_samples.h"

#include <algorithm>
#include <cmath>

ClipPcm::ClipPcm(const PcmSamples& samples) : samples_(samples.size()) {
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    samples_[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
}

const std::shared_ptr<const ClipPcm>& ClipSamples::Get() {
  if (!pcm_) pcm_ = std::make_shared<const ClipPcm>(render_ ? render_() : PcmSamples{});
  return pcm_;
}

bool ClipSamples::Release() {
  // Counts change on the main thread only: the mixer moves the references it holds, never copies them.
  if (!pcm_ || pcm_.use_count() > 1) return false;
  pcm_.reset();
  return true;
}

std::shared_ptr<const ClipPcm> ClipKeeper::Get(const std::shared_ptr<ClipSamples>& clip, double now) {
  bool known = false;
  std::erase_if(kept_, [&](Kept& k) {
    const std::shared_ptr<ClipSamples> c = k.clip.lock();
    if (c == clip) {
      k.played = now, known = true;
      return false;
    }
    return !c || (now - k.played > kIdleSeconds && c->Release());
  });
  if (!known) kept_.push_back({clip, now});
  return clip->Get();
}
