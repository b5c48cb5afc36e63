// Lazy rendering of a clip's samples.
#include "engine/audio/clip_samples.h"

const std::shared_ptr<const PcmSamples>& ClipSamples::Get() {
  if (!pcm_) pcm_ = std::make_shared<const PcmSamples>(render_ ? render_() : PcmSamples{});
  return pcm_;
}
