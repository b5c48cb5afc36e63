// A small synthesiser: notes of oscillators or noise, shaped by envelopes and one-pole filters, summed
// into one mono buffer.
#pragma once

#include <cstdint>

#include "engine/audio/clip_samples.h"

enum class Wave { Sine, Square, Triangle, Saw, Noise };

class Synth {
 public:
  struct Note {
    float start = 0;      // seconds into the buffer
    float length = 0.1f;  // seconds held before the release
    float freq = 440;     // Hz at the start
    float freqEnd = 0;    // Hz at the end of the hold, on an exponential glide; 0: no glide
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float attack = 0.005f;                  // seconds to full level
    float decay = 0.05f;                    // seconds from full level to the sustain level
    float sustain = 0.7f;                   // level held, 0..1
    float release = 0.05f;                  // seconds to silence after the hold
    float lowPass = 0;                      // cutoff in Hz; 0: open
    float highPass = 0;                     // cutoff in Hz; 0: open
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    float duty = 0.5f;                      // of the square wave
  };

  // A buffer of `seconds`. `loop`: whatever sounds past the end wraps round to the start, so the buffer
  // repeats without a seam. Noise comes from `seed`, so the same notes give the same samples.
  explicit Synth(float seconds, bool loop = false, uint32_t seed = 1);

  void Add(const Note& note);
  // A feedback delay over the whole buffer (wrapping when looped).
  void Echo(float delaySeconds, float feedback);
  // Scales the buffer so its loudest sample is `peak` (a silent buffer stays silent).
  void Normalize(float peak);
  const PcmSamples& Samples() const { return out_; }
  PcmSamples Take() { return std::move(out_); }

  static float NoteHz(int semitonesFromA4);

 private:
  float NextNoise();

  PcmSamples out_;
  bool loop_;
  uint32_t noise_;
};
