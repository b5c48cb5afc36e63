// The software mixer behind the window's sound.
#include "engine/audio/pcm_mixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMasterGain = 0.7f;  // headroom for a few voices at once before the soft limit
}

PcmMixer::PcmMixer() {
  for (Channel& c : channels_) c.voices.reserve(kVoicesPerChannel + 1);
  finished_.reserve(kAudioChannelCount * (kVoicesPerChannel + 1));
}

void PcmMixer::ReleaseFinished() {
  finished_.clear();
}

void PcmMixer::Add(Channel& channel, Voice voice) {
  if (!voice.pcm || voice.pcm->empty()) return;
  if (channel.voices.size() >= kVoicesPerChannel) {
    // The oldest one-shot makes room; the main voice stays.
    auto oldest =
        std::find_if(channel.voices.begin(), channel.voices.end(), [](const Voice& v) { return !v.main; });
    if (oldest == channel.voices.end()) oldest = channel.voices.begin();
    channel.voices.erase(oldest);
  }
  channel.voices.push_back(std::move(voice));
}

void PcmMixer::Play(AudioChannel channel, std::shared_ptr<const ClipPcm> pcm, bool loop) {
  ReleaseFinished();
  Channel& c = At(channel);
  c.voices.clear();
  Add(c, Voice{std::move(pcm), 0, loop, true});
}

void PcmMixer::PlayOneShot(AudioChannel channel, std::shared_ptr<const ClipPcm> pcm) {
  ReleaseFinished();
  Add(At(channel), Voice{std::move(pcm), 0, false, false});
}

void PcmMixer::Stop(AudioChannel channel) {
  ReleaseFinished();
  At(channel).voices.clear();
}

void PcmMixer::SetMuted(AudioChannel channel, bool muted) {
  ReleaseFinished();
  At(channel).muted = muted;
}

void PcmMixer::SetVolume(AudioChannel channel, float volume) {
  ReleaseFinished();
  At(channel).volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool PcmMixer::IsPlaying(AudioChannel channel) const {
  return !At(channel).voices.empty();
}

void PcmMixer::Mix(float* out, int frames, int outChannels) {
  if (frames <= 0 || outChannels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(outChannels), 0.0f);
  for (Channel& c : channels_) {
    const float gain = c.muted ? 0.0f : c.volume * kMasterGain;
    for (Voice& v : c.voices) {
      const ClipPcm& pcm = *v.pcm;
      for (int f = 0; f < frames && v.at < pcm.size(); ++f) {
        const float s = pcm[v.at] * gain;
        for (int ch = 0; ch < outChannels; ++ch) out[f * outChannels + ch] += s;
        if (++v.at == pcm.size() && v.loop) v.at = 0;
      }
    }
    // Finished voices go, their samples parked: a voice may hold the last reference (its clip's owner
    // gone), and freeing a buffer here would stall the device. Between two owner calls no more voices
    // can finish than are playing, so the parking space never grows.
    std::erase_if(c.voices, [this](Voice& v) {
      if (v.at < v.pcm->size()) return false;
      if (finished_.size() < finished_.capacity()) finished_.push_back(std::move(v.pcm));
      return true;
    });
  }
  // A soft limit: quiet mixes pass almost unchanged, loud ones bend instead of clipping.
  for (int i = 0; i < frames * outChannels; ++i) out[i] = std::tanh(out[i]);
}
