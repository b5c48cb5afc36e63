// The synthesiser's oscillators, envelope and filters.
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Renders notes into one float buffer by adding, sample by sample, an oscillator run through
// filters and an envelope. Noise notes share one generator, whose state carries from one Add to
// the next, so their order changes the samples. Echo and Normalize rework what is in the buffer at
// that moment, so they come after the notes, with Normalize last if the peak is to hold.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kAudioSampleRate);

// One-pole coefficient for a cutoff.
float Coefficient(float hz) {
  // 1000 Hz gives 1 - exp(-0.285), about 0.25: the filter moves a quarter of the way to its input
  // per sample.
  return 1 - std::exp(-kTwoPi * hz / kRate);
}
}  // namespace

// A zero seed becomes 1, because the xorshift in NextNoise would stay at zero for ever.
Synth::Synth(float seconds, bool loop, uint32_t seed)
    : out_(static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kRate)), 0.0f),
      loop_(loop),
      noise_(seed ? seed : 1) {}

float Synth::NoteHz(int semitonesFromA4) {
  return 440.0f * std::exp2(static_cast<float>(semitonesFromA4) / 12.0f);
}

float Synth::NextNoise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  // The low 24 bits map to -1 up to just under 1: 0x800000 gives 0.
  return static_cast<float>(noise_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
}

void Synth::Add(const Note& n) {
  if (out_.empty() || n.length < 0) return;
  const size_t size = out_.size();
  const auto first = static_cast<long long>(std::lround(n.start * kRate));
  const auto count = static_cast<long long>(std::ceil((n.length + n.release) * kRate));
  // The rate of the glide: 440 to 880 Hz over 0.5 s gives ln 2 / 0.5, about 1.386, so 622 Hz at
  // the middle.
  const float glide = n.freqEnd > 0 && n.length > 0 ? std::log(n.freqEnd / n.freq) / n.length : 0;
  const float lp = n.lowPass > 0 ? Coefficient(n.lowPass) : 1;
  const float hp = n.highPass > 0 ? Coefficient(n.highPass) : 0;
  // The envelope: a linear attack, an exponential fall to the sustain level while held, then a quadratic
  // fade over the release. The fall is a running product, not an exp per sample.
  const float fall = n.decay > 0 ? std::exp(-4.0f / (n.decay * kRate)) : 0.0f;
  const float attack = std::max(n.attack, 1e-4f), release = std::max(n.release, 1e-4f);
  float excess = 1 - n.sustain, level = 0, released = -1;
  float phase = 0, lpState = 0, hpState = 0;
  for (long long i = 0; i < count; ++i) {
    long long at = first + i;
    if (loop_)
      at =
          ((at % static_cast<long long>(size)) + static_cast<long long>(size)) % static_cast<long long>(size);
    else if (at >= static_cast<long long>(size))
      break;
    const float t = static_cast<float>(i) / kRate;
    if (t < n.length) {
      if (t < n.attack) {
        level = t / attack;
      } else {
        level = n.sustain + excess;
        excess *= fall;
      }
    } else {
      // Latches the level at the end of the hold, so a note let go during its attack fades from
      // where it got to, without a jump.
      if (released < 0) released = level;
      const float r = (t - n.length) / release;
      level = r >= 1 ? 0 : released * (1 - r) * (1 - r);
    }
    float hz = glide != 0 ? n.freq * std::exp(glide * std::min(t, n.length)) : n.freq;
    if (n.vibratoHz > 0) hz *= 1 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
    phase += hz / kRate;
    if (phase >= 1) phase -= std::floor(phase);
    float v = 0;
    switch (n.wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        v = phase < n.duty ? 1.0f : -1.0f;
        break;
      case Wave::Triangle:
        v = 4 * std::abs(phase - 0.5f) - 1;
        break;
      case Wave::Saw:
        v = 2 * phase - 1;
        break;
      case Wave::Noise:
        v = NextNoise();
        break;
    }
    lpState += lp * (v - lpState);
    v = lpState;
    if (hp > 0) {
      hpState += hp * (v - hpState);
      v -= hpState;
    }
    // Without looping, a note that starts before the buffer runs its oscillator and envelope
    // unheard until sample 0.
    if (at >= 0) out_[static_cast<size_t>(at)] += v * n.gain * level;
  }
}

// Works in place and forwards, so each echo is itself echoed: with feedback 0.5 a click of 1
// returns as 0.5, then 0.25.
void Synth::Echo(float delaySeconds, float feedback) {
  const auto delay = static_cast<size_t>(std::lround(delaySeconds * kRate));
  if (delay == 0 || delay >= out_.size()) return;
  const size_t size = out_.size();
  for (size_t i = 0; i < size; ++i) {
    if (i >= delay)
      out_[i] += out_[i - delay] * feedback;
    else if (loop_)
      out_[i] += out_[i + size - delay] * feedback * 0.5f;  // first pass of a loop: the tail it wraps into
  }
}

void Synth::Normalize(float peak) {
  float loudest = 0;
  for (float v : out_) loudest = std::max(loudest, std::abs(v));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& v : out_) v *= scale;
}
