// The window's sound output: our own mixer fed to an SDL audio device, opened when the first sound plays.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/pcm_mixer.h"

// Clips carry their own samples (rendered on first use here, on the main thread); a clip without them is
// silent. Until something plays, the audio subsystem is not even started; when no device opens, the
// game plays silently and says so once in the log.
class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend() = default;
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(AudioChannel channel, const AudioClip& clip, bool loop) override;
  void PlayOneShot(AudioChannel channel, const AudioClip& clip) override;
  void Stop(AudioChannel channel) override;
  void SetMuted(AudioChannel channel, bool muted) override;
  void SetVolume(AudioChannel channel, float volume) override;
  bool IsPlaying(AudioChannel channel) const override;
  // Stops pulling from the mixer, keeping the device open (closing it waits for it to drain).
  void Pause();

 private:
  static void Fill(void* self, uint8_t* stream, int bytes);
  // Opens the device on first need; false for good once that failed.
  bool Open();
  // Runs `change` on the mixer, under the device lock while the device runs.
  template <class F>
  void Locked(F&& change) const;

  mutable PcmMixer mixer_;
  ClipKeeper keeper_;
  uint32_t device_ = 0;
  bool failed_ = false;
  int outChannels_ = 2;
};
