// Mixes the three channels' voices into an output buffer: what the device callback runs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_samples.h"

// Every channel has one main voice (Play, maybe looping) and one-shots layered over it. Plain state with
// no locking of its own: the owner serialises calls (the SDL backend holds the device lock).
class PcmMixer {
 public:
  static constexpr size_t kVoicesPerChannel = 8;  // layered sounds; a new one beyond replaces the oldest

  PcmMixer();
  void Play(AudioChannel channel, std::shared_ptr<const ClipPcm> pcm, bool loop);
  void PlayOneShot(AudioChannel channel, std::shared_ptr<const ClipPcm> pcm);
  void Stop(AudioChannel channel);
  // A muted channel keeps its place in every voice, so unmuting resumes mid-sound.
  void SetMuted(AudioChannel channel, bool muted);
  void SetVolume(AudioChannel channel, float volume);
  bool IsPlaying(AudioChannel channel) const;

  // Writes `frames` frames of `outChannels` interleaved samples (the mono mix copied to each), and moves
  // every voice on. Never allocates and never frees: a finished voice's samples are kept until the
  // owner's next call below (or ReleaseFinished), since the voice may hold the last reference.
  void Mix(float* out, int frames, int outChannels);
  // Drops the samples of voices Mix finished; every call that changes a channel does it first.
  void ReleaseFinished();

 private:
  struct Voice {
    std::shared_ptr<const ClipPcm> pcm;
    size_t at = 0;
    bool loop = false;
    bool main = false;
  };
  struct Channel {
    std::vector<Voice> voices;
    bool muted = false;
    float volume = 1;
  };
  Channel& At(AudioChannel c) { return channels_[static_cast<size_t>(c)]; }
  const Channel& At(AudioChannel c) const { return channels_[static_cast<size_t>(c)]; }
  void Add(Channel& channel, Voice voice);

  std::array<Channel, kAudioChannelCount> channels_;
  // Finished voices' samples, waiting to be let go off the mixing thread; room for every voice at once.
  std::vector<std::shared_ptr<const ClipPcm>> finished_;
};
