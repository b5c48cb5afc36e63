// SDL audio device set-up and the callback that pulls from the mixer.
#include "engine/platform_sdl/sdl_audio_backend.h"

#include <string>

#include "engine/log.h"
#include "engine/platform_sdl/resident_code.h"
#include "engine/platform_sdl/sdl_library.h"

namespace {
double Seconds() {
  return static_cast<double>(Sdl().GetTicks64()) / 1000;
}
}  // namespace

template <class F>
void SdlAudioBackend::Locked(F&& change) const {
  if (device_) Sdl().LockAudioDevice(device_);
  change();
  if (device_) Sdl().UnlockAudioDevice(device_);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!device_) return;
  Sdl().CloseAudioDevice(device_);
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Pause() {
  if (device_) Sdl().PauseAudioDevice(device_, 1);
}

bool SdlAudioBackend::Open() {
  if (device_) return true;
  if (failed_) return false;
  failed_ = true;
  // Looking for a device runs much of the sound libraries' code (ALSA parses its whole configuration); when
  // none is found, those pages are given back, since nothing runs them again.
  const ResidentCode before = ResidentCode::Now();
  auto playSilently = [&before](bool started) {
    const std::string why = Sdl().GetError();
    if (started) Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    const size_t released = before.ReleaseNewSince();
    Debug::Log("no sound device; playing silently (" + why + "; " + std::to_string(released / 1024) +
               " KB of code and constants let go)");
    return false;
  };
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return playSilently(false);
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 23 ms: a hit sounds with its bullet
  want.callback = &SdlAudioBackend::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to whatever the device wants.
  device_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) return playSilently(true);
  failed_ = false;
  outChannels_ = have.channels;
  Debug::Log(std::string("sound on ") + Sdl().GetCurrentAudioDriver());
  Sdl().PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::Fill(void* self, uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  // For two channels, 4096 bytes are 1024 floats, or 512 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / backend->outChannels_;
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames, backend->outChannels_);
}

void SdlAudioBackend::Play(AudioChannel channel, const AudioClip& clip, bool loop) {
  if (!clip.samples || !Open()) {
    Locked([&] { mixer_.Stop(channel); });
    return;
  }
  std::shared_ptr<const ClipPcm> pcm = keeper_.Get(clip.samples, Seconds());  // rendered outside the lock
  Locked([&] { mixer_.Play(channel, pcm, loop); });
}

void SdlAudioBackend::PlayOneShot(AudioChannel channel, const AudioClip& clip) {
  if (!clip.samples || !Open()) return;
  std::shared_ptr<const ClipPcm> pcm = keeper_.Get(clip.samples, Seconds());
  Locked([&] { mixer_.PlayOneShot(channel, pcm); });
}

void SdlAudioBackend::Stop(AudioChannel channel) {
  Locked([&] { mixer_.Stop(channel); });
}

void SdlAudioBackend::SetMuted(AudioChannel channel, bool muted) {
  Locked([&] { mixer_.SetMuted(channel, muted); });
}

void SdlAudioBackend::SetVolume(AudioChannel channel, float volume) {
  Locked([&] { mixer_.SetVolume(channel, volume); });
}

bool SdlAudioBackend::IsPlaying(AudioChannel channel) const {
  bool playing = false;
  Locked([&] { playing = mixer_.IsPlaying(channel); });
  return playing;
}
