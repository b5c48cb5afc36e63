// The engine's sound service: two effect channels and a music channel over a swappable backend.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/engine.h"

// Mute and volume live here and are re-applied to a new backend, so swapping the output keeps them.
// Starts on the null backend. Main thread only.
class Audio : public EngineService {
 public:
  explicit Audio(Engine& engine);

  static Audio& Current();

  // A null backend puts the recorder back.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The recorder while it is the backend, else null.
  NullAudioBackend* Recorder() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  // A one-shot on the first effect channel that is silent, else on the one started least recently.
  // Returns the channel used.
  AudioChannel PlayEffect(const AudioClip& clip);
  // A one-shot layered on the given channel.
  void PlayOneShot(AudioChannel channel, const AudioClip& clip);
  // Replaces what the channel plays.
  void Play(AudioChannel channel, const AudioClip& clip, bool loop);
  void PlayMusic(const AudioClip& clip, bool loop = true) { Play(AudioChannel::Music, clip, loop); }
  void Stop(AudioChannel channel);
  void StopEffects();
  void StopMusic() { Stop(AudioChannel::Music); }
  bool IsPlaying(AudioChannel channel) const { return backend_->IsPlaying(channel); }

  // Muted channels keep playing silently, so unmuting resumes mid-sound.
  void SetMuted(AudioChannel channel, bool muted);
  void MuteEffects(bool muted);
  void MuteMusic(bool muted) { SetMuted(AudioChannel::Music, muted); }
  bool IsMuted(AudioChannel channel) const { return muted_[Index(channel)]; }
  // Clamped to 0..1.
  void SetVolume(AudioChannel channel, float volume);
  float Volume(AudioChannel channel) const { return volume_[Index(channel)]; }

 private:
  static size_t Index(AudioChannel c) { return static_cast<size_t>(c); }
  void Started(AudioChannel channel) { startedAt_[Index(channel)] = ++starts_; }

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::array<bool, kAudioChannelCount> muted_{};
  std::array<float, kAudioChannelCount> volume_{1, 1, 1};
  std::array<uint64_t, kAudioChannelCount> startedAt_{};
  uint64_t starts_ = 0;
};
