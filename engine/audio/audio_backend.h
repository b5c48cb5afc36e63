// The interface every sound output implements: the SDL mixer in the window, a recorder when headless.
#pragma once

#include "engine/audio/audio_clip.h"

// Two effect channels and one music channel.
enum class AudioChannel { Effect1 = 0, Effect2 = 1, Music = 2 };
inline constexpr int kAudioChannelCount = 3;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Puts `clip` on the channel in place of what it played, from the start.
  virtual void Play(AudioChannel channel, const AudioClip& clip, bool loop) = 0;
  // Plays `clip` once on the channel, layered over whatever the channel already plays.
  virtual void PlayOneShot(AudioChannel channel, const AudioClip& clip) = 0;
  // Stops everything on the channel.
  virtual void Stop(AudioChannel channel) = 0;
  // A muted channel goes on playing, silently.
  virtual void SetMuted(AudioChannel channel, bool muted) = 0;
  virtual void SetVolume(AudioChannel channel, float volume) = 0;  // 0 to 1
  virtual bool IsPlaying(AudioChannel channel) const = 0;
};
