// Lazy rendering of a clip's samples, and their 16-bit form.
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
