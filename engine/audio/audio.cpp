// The sound service: channel choice for effects, mute and volume kept across backends.
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace {
// Plays sounds through a replaceable backend while keeping mute, volume and start order itself.
// Play and PlayOneShot stamp their channel with a rising count, which PlayEffect compares when
// both effect channels are busy. The setters store each value as well as passing it on, so
// SetBackend can repeat it to a new output.
constexpr AudioChannel kEffects[] = {AudioChannel::Effect1, AudioChannel::Effect2};
}

Audio::Audio(Engine& engine) : engine_(engine) {
  SetBackend(nullptr);
}

Audio& Audio::Current() {
  return Engine::Current().GetService<Audio>();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    Engine* engine = &engine_;
    backend = std::make_unique<NullAudioBackend>([engine] { return engine->GetTime().unscaledTime; });
  }
  backend_ = std::move(backend);
  for (int i = 0; i < kAudioChannelCount; ++i) {
    auto channel = static_cast<AudioChannel>(i);
    // Only values that differ from unmuted and full volume are sent, so a new backend has to start
    // out that way.
    if (muted_[i]) backend_->SetMuted(channel, true);
    if (volume_[i] != 1) backend_->SetVolume(channel, volume_[i]);
  }
}

AudioChannel Audio::PlayEffect(const AudioClip& clip) {
  AudioChannel chosen = AudioChannel::Effect1;
  auto silent = std::find_if(std::begin(kEffects), std::end(kEffects),
                             [this](AudioChannel c) { return !backend_->IsPlaying(c); });
  // A silent channel wins, Effect1 first. With both busy the smaller stamp is older: 7 against 5
  // picks Effect2.
  if (silent != std::end(kEffects))
    chosen = *silent;
  else
    chosen = startedAt_[Index(AudioChannel::Effect1)] <= startedAt_[Index(AudioChannel::Effect2)]
                 ? AudioChannel::Effect1
                 : AudioChannel::Effect2;
  PlayOneShot(chosen, clip);
  return chosen;
}

void Audio::PlayOneShot(AudioChannel channel, const AudioClip& clip) {
  // Returning before Started keeps an empty clip from changing the start order.
  if (clip.name.empty()) return;
  backend_->PlayOneShot(channel, clip);
  Started(channel);
}

void Audio::Play(AudioChannel channel, const AudioClip& clip, bool loop) {
  if (clip.name.empty()) return;
  backend_->Play(channel, clip, loop);
  Started(channel);
}

void Audio::Stop(AudioChannel channel) {
  backend_->Stop(channel);
}

void Audio::StopEffects() {
  for (AudioChannel c : kEffects) Stop(c);
}

void Audio::SetMuted(AudioChannel channel, bool muted) {
  muted_[Index(channel)] = muted;
  backend_->SetMuted(channel, muted);
}

void Audio::MuteEffects(bool muted) {
  for (AudioChannel c : kEffects) SetMuted(c, muted);
}

void Audio::SetVolume(AudioChannel channel, float volume) {
  // clamp alone would let NaN through; non-finite values become full volume.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  volume_[Index(channel)] = volume;
  backend_->SetVolume(channel, volume);
}
