// The window's sound output on SDL_mixer: effect channels as groups of mixing channels, music as a stream.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Needs Mix_OpenAudio done (SdlWindow does it). Clips without a file, or whose file does not load, are
// silent; a failed load is logged once per file.
class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(AudioChannel channel, const AudioClip& clip, bool loop) override;
  void PlayOneShot(AudioChannel channel, const AudioClip& clip) override;
  void Stop(AudioChannel channel) override;
  void SetMuted(AudioChannel channel, bool muted) override;
  void SetVolume(AudioChannel channel, float volume) override;
  bool IsPlaying(AudioChannel channel) const override;

 private:
  static constexpr int kVoicesPerChannel = 4;  // layered one-shots per effect channel
  Mix_Chunk* Chunk(const AudioClip& clip);
  Mix_Music* Music(const AudioClip& clip);
  void ApplyVolume(AudioChannel channel);

  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::array<bool, kAudioChannelCount> muted_{};
  std::array<float, kAudioChannelCount> volume_{1, 1, 1};
};
