// Music and sound effects by clip name, on two effect channels and a music channel, with the boss alarm.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/routine.h"
#include "shell/singleton.h"

class SoundController : public SingletonCore<SoundController> {
 public:
  static constexpr float kWarningInterval = 11;  // seconds of real time between two alarms

  std::vector<AudioClip> AudioClips;  // every clip the game plays, by asset name
  AudioChannel Sound = AudioChannel::Effect1;
  AudioChannel Sound2 = AudioChannel::Effect2;
  AudioChannel BGM = AudioChannel::Music;
  RoutineHandle CPlayWarning;

  // Music starts muted: Init applies the player's switches.
  void Start() override;
  // The player's switches, then the garden music. Called when the main screen starts.
  void Init(bool sfxOn, bool bgmOn);

  // Once, on Sound, or layered on Sound2 while Sound still plays. An unknown name plays nothing.
  void PlaySound(std::string_view name);
  void PlayButtonSound() { PlaySound("button"); }
  void PlayBGM(std::string_view name, bool loop = true);
  void StopBGM();
  void StopSound();  // both effect channels
  // Muted channels play on silently, so a switch turned back on resumes mid-tune.
  void MuteSound(bool muted);
  void MuteBGM(bool muted);
  // The alarm now and every kWarningInterval seconds of real time (paused or not), until StopWarning.
  void PlayWarning();
  void StopWarning();
  // The first clip of that name, or null.
  const AudioClip* GetAudioClipByName(std::string_view name) const;

 private:
  Routine IPlayWarning();
};
