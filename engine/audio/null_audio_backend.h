// The silent audio backend of headless runs and tests: it keeps what was played so tests can read it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

class NullAudioBackend : public AudioBackend {
 public:
  enum class Kind { Play, OneShot, Stop, Mute, Unmute, Volume };
  struct Event {
    Kind kind = Kind::Play;
    AudioChannel channel = AudioChannel::Effect1;
    std::string clip;  // Play and OneShot
    bool loop = false;
    float volume = 1;  // Volume
  };
  static constexpr size_t kKeptEvents = 1024;

  // `now` reads the clock clips play on: seconds of real (unscaled) time.
  explicit NullAudioBackend(std::function<double()> now);

  void Play(AudioChannel channel, const AudioClip& clip, bool loop) override;
  void PlayOneShot(AudioChannel channel, const AudioClip& clip) override;
  void Stop(AudioChannel channel) override;
  void SetMuted(AudioChannel channel, bool muted) override;
  void SetVolume(AudioChannel channel, float volume) override;
  // True while its clip or any one-shot on it sounds: a loop until stopped, others for their length.
  bool IsPlaying(AudioChannel channel) const override;

  // The latest kKeptEvents events, oldest first; a long headless run keeps memory flat.
  std::vector<Event> Events() const;
  // Names of the clips started (Play and OneShot), oldest first, optionally of one channel only.
  std::vector<std::string> PlayedClips() const;
  std::vector<std::string> PlayedClips(AudioChannel channel) const;
  uint64_t EventCount() const { return total_; }
  void ClearEvents();

  // The clip last put on the channel with Play ("" once stopped), and the channel's settings.
  const std::string& CurrentClip(AudioChannel channel) const { return At(channel).clip; }
  bool IsLooping(AudioChannel channel) const { return At(channel).loop; }
  bool IsMuted(AudioChannel channel) const { return At(channel).muted; }
  float Volume(AudioChannel channel) const { return At(channel).volume; }

 private:
  struct Channel {
    std::string clip;
    bool loop = false;
    bool muted = false;
    float volume = 1;
    double clipUntil = -1;      // real seconds: end of the clip put on with Play
    double oneShotsUntil = -1;  // and of the latest one-shot layered over it
  };
  const Channel& At(AudioChannel c) const { return channels_[static_cast<size_t>(c)]; }
  Channel& At(AudioChannel c) { return channels_[static_cast<size_t>(c)]; }
  Event& Record(Kind kind, AudioChannel channel);

  std::function<double()> now_;
  std::array<Channel, kAudioChannelCount> channels_{};
  std::vector<Event> ring_;  // reused in place: no allocation per recorded sound once full
  size_t next_ = 0;
  uint64_t total_ = 0;
};
