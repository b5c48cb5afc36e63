// SDL_mixer playback: each effect channel owns a group of voices, so one-shots layer and Play replaces.
#include "engine/platform_sdl/sdl_audio_backend.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log.h"

namespace {
int Group(AudioChannel c) {
  return static_cast<int>(c);
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  Mix_AllocateChannels(2 * kVoicesPerChannel);
  for (int g = 0; g < 2; ++g) Mix_GroupChannels(g * kVoicesPerChannel, (g + 1) * kVoicesPerChannel - 1, g);
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [file, music] : music_)
    if (music) Mix_FreeMusic(music);
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClip& clip) {
  if (clip.file.empty()) return nullptr;
  auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
  if (added) {
    it->second = Mix_LoadWAV(clip.file.c_str());
    if (!it->second) Debug::LogError("cannot load the sound " + clip.file + ": " + Mix_GetError());
  }
  return it->second;
}

Mix_Music* SdlAudioBackend::Music(const AudioClip& clip) {
  if (clip.file.empty()) return nullptr;
  auto [it, added] = music_.try_emplace(clip.file, nullptr);
  if (added) {
    it->second = Mix_LoadMUS(clip.file.c_str());
    if (!it->second) Debug::LogError("cannot load the music " + clip.file + ": " + Mix_GetError());
  }
  return it->second;
}

void SdlAudioBackend::ApplyVolume(AudioChannel channel) {
  const size_t i = static_cast<size_t>(channel);
  const int volume = muted_[i] ? 0 : static_cast<int>(volume_[i] * MIX_MAX_VOLUME + 0.5f);
  if (channel == AudioChannel::Music) {
    Mix_VolumeMusic(volume);
    return;
  }
  const int first = Group(channel) * kVoicesPerChannel;
  for (int v = first; v < first + kVoicesPerChannel; ++v) Mix_Volume(v, volume);
}

void SdlAudioBackend::Play(AudioChannel channel, const AudioClip& clip, bool loop) {
  Stop(channel);
  if (channel == AudioChannel::Music) {
    if (Mix_Music* m = Music(clip)) Mix_PlayMusic(m, loop ? -1 : 1);
    ApplyVolume(channel);
    return;
  }
  if (Mix_Chunk* c = Chunk(clip)) Mix_PlayChannel(Group(channel) * kVoicesPerChannel, c, loop ? -1 : 0);
  ApplyVolume(channel);
}

void SdlAudioBackend::PlayOneShot(AudioChannel channel, const AudioClip& clip) {
  if (channel == AudioChannel::Music) {
    // Music has one stream: a one-shot there plays on the first effect group's free voice instead.
    channel = AudioChannel::Effect1;
  }
  Mix_Chunk* c = Chunk(clip);
  if (!c) return;
  int voice = Mix_GroupAvailable(Group(channel));
  if (voice < 0) voice = Mix_GroupOldest(Group(channel));
  if (voice < 0) return;
  Mix_PlayChannel(voice, c, 0);
  ApplyVolume(channel);
}

void SdlAudioBackend::Stop(AudioChannel channel) {
  if (channel == AudioChannel::Music)
    Mix_HaltMusic();
  else
    Mix_HaltGroup(Group(channel));
}

void SdlAudioBackend::SetMuted(AudioChannel channel, bool muted) {
  muted_[static_cast<size_t>(channel)] = muted;
  ApplyVolume(channel);
}

void SdlAudioBackend::SetVolume(AudioChannel channel, float volume) {
  volume_[static_cast<size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume(channel);
}

bool SdlAudioBackend::IsPlaying(AudioChannel channel) const {
  if (channel == AudioChannel::Music) return Mix_PlayingMusic() != 0;
  const int first = Group(channel) * kVoicesPerChannel;
  for (int v = first; v < first + kVoicesPerChannel; ++v)
    if (Mix_Playing(v)) return true;
  return false;
}
