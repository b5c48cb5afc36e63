// The sound controller: clip look-up, channel choice and the alarm routine.
#include "shell/sound_controller.h"

#include "engine/audio/audio.h"

// Plays clips by name on three channels: BGM for music, Sound and Sound2 for effects. Names
// without a clip are ignored. Start mutes the music and Init applies the saved choices, so Init
// has to come after Start or the music stays muted.
void SoundController::Start() {
  MuteBGM(true);
}

void SoundController::Init(bool sfxOn, bool bgmOn) {
  MuteSound(!sfxOn);
  MuteBGM(!bgmOn);
  // Starts even when muted, so unmuting later is enough to hear the music.
  PlayBGM("BGM1", true);
}

const AudioClip* SoundController::GetAudioClipByName(std::string_view name) const {
  for (const AudioClip& clip : AudioClips)
    if (clip.name == name) return &clip;
  return nullptr;
}

void SoundController::PlaySound(std::string_view name) {
  const AudioClip* clip = GetAudioClipByName(name);
  if (!clip) return;
  Audio& audio = Audio::Current();
  // Sound2 takes the effect whenever Sound is busy, without checking whether Sound2 is busy too.
  audio.PlayOneShot(audio.IsPlaying(Sound) ? Sound2 : Sound, *clip);
}

void SoundController::PlayBGM(std::string_view name, bool loop) {
  const AudioClip* clip = GetAudioClipByName(name);
  if (!clip) return;
  Audio::Current().Play(BGM, *clip, loop);
}

void SoundController::StopBGM() {
  Audio::Current().Stop(BGM);
}

void SoundController::StopSound() {
  Audio::Current().Stop(Sound);
  Audio::Current().Stop(Sound2);
}

void SoundController::MuteSound(bool muted) {
  Audio::Current().SetMuted(Sound, muted);
  Audio::Current().SetMuted(Sound2, muted);
}

void SoundController::MuteBGM(bool muted) {
  Audio::Current().SetMuted(BGM, muted);
}

void SoundController::PlayWarning() {
  // One alarm at a time: a second call restarts the cycle rather than doubling it.
  StopWarning();
  CPlayWarning = StartCoroutine(IPlayWarning(), "SoundController.IPlayWarning");
}

void SoundController::StopWarning() {
  StopCoroutine(CPlayWarning);
}

Routine SoundController::IPlayWarning() {
  // Has no exit of its own; StopWarning ends the repeats.
  for (;;) {
    PlaySound("Arlam");
    co_await RealSeconds(kWarningInterval);
  }
}
