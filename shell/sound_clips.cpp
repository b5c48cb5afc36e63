// The recipes of the game's sounds: short effects, and two music loops written as note patterns.
#include "shell/sound_clips.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/synth.h"

namespace {

using Note = Synth::Note;

// Renders named sounds by adding notes to a Synth buffer. Each recipe sizes its Synth by the
// seconds it is given, adds its notes, normalizes the mix and takes the samples. The table at the
// end ties each name to a length and a recipe; All wraps the rows in clips that render later,
// while Render runs one row at once. Recipes share the note constants and small helpers but no
// changing state.
float Hz(int semitonesFromA4) {
  return Synth::NoteHz(semitonesFromA4);
}

// Semitones from A4 of the notes the patterns use.
constexpr int A2 = -24, C3 = -21, E3 = -17, F3 = -16, G3 = -14, A3 = -12, B3 = -10;
// Twelve steps make an octave: C4 is -9, C5 is 3 and C6 is 15. Patterns add or subtract 12 to
// reach octaves without a constant.
constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, Gs4 = -1, A4 = 0, B4 = 2;
constexpr int C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22;

// Sets the fields each note here needs; the others keep Note's defaults until the recipe overrides
// them.
Note Tone(float start, float length, float hz, Wave wave, float gain) {
  Note n;
  n.start = start;
  n.length = length;
  n.freq = hz;
  n.wave = wave;
  n.gain = gain;
  return n;
}

// ---- effects ----

PcmSamples Button(float seconds) {
  Synth s(seconds);
  Note n = Tone(0, 0.02f, 1100, Wave::Sine, 0.8f);
  n.freqEnd = 700;
  n.decay = 0.02f;
  n.sustain = 0.2f;
  n.release = 0.04f;
  s.Add(n);
  // The noise notes in these recipes pass 1 as frequency and get their colour from the high-pass
  // or low-pass filter instead.
  Note tick = Tone(0, 0.006f, 1, Wave::Noise, 0.25f);
  tick.highPass = 3000;
  tick.release = 0.01f;
  s.Add(tick);
  // Normalizing follows the last Add because it has to see the whole mix. Note gains therefore set
  // the balance between layers, and this argument sets the final level.
  s.Normalize(0.6f);
  return s.Take();
}

// A soft, rising pop with a bubble after it.
PcmSamples Merge(float seconds) {
  Synth s(seconds);
  Note pop = Tone(0, 0.07f, 260, Wave::Sine, 1);
  pop.freqEnd = 820;
  pop.decay = 0.06f;
  pop.sustain = 0.3f;
  pop.release = 0.08f;
  s.Add(pop);
  // Starts at 0.07 s, just as the pop's release begins, so the two overlap. It ends at 0.07 + 0.06
  // + 0.12 = 0.25 s, inside the 0.32 s buffer.
  Note bubble = Tone(0.07f, 0.06f, 620, Wave::Triangle, 0.5f);
  bubble.freqEnd = 1240;
  bubble.lowPass = 3000;
  bubble.release = 0.12f;
  s.Add(bubble);
  s.Normalize(0.75f);
  return s.Take();
}

// A short crunch: filtered noise over a falling thump.
PcmSamples Hit(float seconds) {
  Synth s(seconds, false, 7);
  Note crunch = Tone(0, 0.05f, 1, Wave::Noise, 0.8f);
  crunch.lowPass = 2600;
  crunch.decay = 0.03f;
  crunch.sustain = 0.3f;
  crunch.release = 0.05f;
  s.Add(crunch);
  // Same length and release as the crunch, so both layers end at 0.1 s.
  Note thump = Tone(0, 0.05f, 160, Wave::Square, 0.4f);
  thump.freqEnd = 60;
  thump.lowPass = 900;
  thump.release = 0.05f;
  s.Add(thump);
  s.Normalize(0.7f);
  return s.Take();
}

// A sharp crack with a bright ping on top.
PcmSamples Crit(float seconds) {
  Synth s(seconds, false, 11);
  Note crack = Tone(0, 0.04f, 1, Wave::Noise, 0.9f);
  crack.highPass = 1500;
  crack.release = 0.06f;
  s.Add(crack);
  Note stab = Tone(0, 0.08f, 880, Wave::Square, 0.35f);
  stab.freqEnd = 440;
  stab.lowPass = 4000;
  stab.release = 0.06f;
  s.Add(stab);
  // Sits an octave above the 880 Hz at which the stab starts, and outlasts it: 0.03 + 0.05 + 0.22
  // = 0.3 s against 0.14 s.
  Note ping = Tone(0.03f, 0.05f, 1760, Wave::Sine, 0.5f);
  ping.release = 0.22f;
  s.Add(ping);
  s.Normalize(0.75f);
  return s.Take();
}

// Icy shimmer: three high bells with a cold hiss.
PcmSamples Freeze(float seconds) {
  Synth s(seconds, false, 13);
  const std::array<int, 3> bells{C6, E6, G6};
  for (size_t i = 0; i < bells.size(); ++i) {
    // Bells start at 0, 0.04 and 0.08 s. The long release makes them overlap into a chord, the
    // last one ending at 0.43 s of the 0.5 s buffer.
    Note bell = Tone(0.04f * static_cast<float>(i), 0.05f, Hz(bells[i]), Wave::Triangle, 0.45f);
    bell.vibratoHz = 11;
    bell.vibratoDepth = 0.01f;
    bell.release = 0.3f;
    s.Add(bell);
  }
  Note hiss = Tone(0, 0.15f, 1, Wave::Noise, 0.25f);
  hiss.highPass = 5000;
  hiss.release = 0.15f;
  s.Add(hiss);
  s.Normalize(0.65f);
  return s.Take();
}

// A slow, wobbling downward slide.
PcmSamples Slow(float seconds) {
  Synth s(seconds);
  Note slide = Tone(0, 0.32f, 620, Wave::Sine, 0.8f);
  slide.freqEnd = 160;
  slide.vibratoHz = 7;
  slide.vibratoDepth = 0.04f;
  slide.sustain = 0.8f;
  slide.release = 0.1f;
  s.Add(slide);
  // Copying the finished slide keeps its timing and vibrato, so both voices wobble together. The
  // frequencies set below are half of the slide's, 310 to 80 against 620 to 160, which puts this
  // voice an octave lower.
  Note under = slide;
  under.wave = Wave::Triangle;
  under.freq = 310;
  under.freqEnd = 80;
  under.gain = 0.4f;
  s.Add(under);
  s.Normalize(0.65f);
  return s.Take();
}

// A pot settling on the soil: a dull thud and a little grit.
PcmSamples PotLand(float seconds) {
  Synth s(seconds, false, 17);
  Note thud = Tone(0, 0.08f, 190, Wave::Sine, 1);
  thud.freqEnd = 70;
  thud.release = 0.12f;
  s.Add(thud);
  Note grit = Tone(0, 0.04f, 1, Wave::Noise, 0.3f);
  grit.lowPass = 900;
  grit.release = 0.08f;
  s.Add(grit);
  s.Normalize(0.7f);
  return s.Take();
}

// Notes one after another, each `step` seconds apart, with a little ring after each.
void Arpeggio(Synth& s, float start, float step, std::initializer_list<int> notes, Wave wave, float gain,
              float ring) {
  // Each note lasts one full step and then rings over the next one. The last ends at start + count
  // * step + ring; for Gem that is 3 * 0.05 + 0.3 = 0.45 s, before the echo.
  float t = start;
  for (int semis : notes) {
    Note n = Tone(t, step, Hz(semis), wave, gain);
    n.lowPass = 3500;
    n.duty = 0.25f;
    n.release = ring;
    s.Add(n);
    t += step;
  }
}

PcmSamples WinWave(float seconds) {
  Synth s(seconds);
  Arpeggio(s, 0, 0.09f, {C5, E5, G5}, Wave::Square, 0.35f, 0.08f);
  // 0.27 is three steps of 0.09 s, the moment the arpeggio's last step ends. Changing the step or
  // the number of notes means moving this start too.
  Note top = Tone(0.27f, 0.18f, Hz(C6), Wave::Triangle, 0.6f);
  top.release = 0.22f;
  s.Add(top);
  s.Normalize(0.7f);
  return s.Take();
}

// A little brass-like fanfare ending on a held chord.
PcmSamples WinStage(float seconds) {
  Synth s(seconds);
  const float b = 0.14f;
  struct Step {
    float at, length;
    int note;
  };
  // Times are in beats of b seconds. The last note starts at beat 7 and takes 5 beats, so the tune
  // ends at beat 12, where the chord and the closing arpeggio enter.
  const Step tune[] = {{0, 1, G4}, {1, 1, G4}, {2, 1, G4}, {3, 2, C5}, {5, 1, G4}, {6, 1, C5}, {7, 5, E5}};
  for (const Step& t : tune) {
    // The 0.9 starts the release before the next beat, 0.126 s into a 0.14 s beat, which helps the
    // repeated G4 notes sound separate.
    Note n = Tone(t.at * b, t.length * b * 0.9f, Hz(t.note), Wave::Saw, 0.35f);
    n.lowPass = 2200;
    n.attack = 0.02f;
    n.sustain = 0.8f;
    n.release = 0.06f;
    s.Add(n);
  }
  for (int note : {C4, E4, G4, C5}) {
    // Four of these sound at once, so each has less than half the gain of a tune note.
    Note chord = Tone(12 * b, 0.6f, Hz(note), Wave::Square, 0.16f);
    chord.duty = 0.3f;
    chord.lowPass = 1800;
    chord.attack = 0.03f;
    chord.release = 0.5f;
    s.Add(chord);
  }
  Arpeggio(s, 12 * b, 0.05f, {C6, E6, G6}, Wave::Triangle, 0.15f, 0.3f);
  s.Normalize(0.75f);
  return s.Take();
}

// A magic rise for a new plant.
PcmSamples UnlockPlant(float seconds) {
  Synth s(seconds, false, 19);
  Arpeggio(s, 0, 0.07f, {C5, E5, G5, C6, E6, G6}, Wave::Triangle, 0.4f, 0.35f);
  Note sweep = Tone(0, 0.5f, 300, Wave::Sine, 0.25f);
  sweep.freqEnd = 1800;
  sweep.release = 0.3f;
  s.Add(sweep);
  Note sparkle = Tone(0.4f, 0.3f, 1, Wave::Noise, 0.1f);
  sparkle.highPass = 7000;
  sparkle.release = 0.4f;
  s.Add(sparkle);
  // The echo comes after all the notes so that it repeats every layer, and before Normalize so
  // that its added level counts. The sparkle ends at 1.1 s, leaving 0.2 s of the buffer for the
  // repeats.
  s.Echo(0.11f, 0.3f);
  s.Normalize(0.7f);
  return s.Take();
}

// Two bright bell notes, a fifth apart.
PcmSamples Coin(float seconds) {
  Synth s(seconds);
  Note low = Tone(0, 0.06f, Hz(B5), Wave::Square, 0.3f);
  low.duty = 0.25f;
  low.lowPass = 6000;
  low.release = 0.05f;
  s.Add(low);
  // E6 + 5 is 24 semitones above A4, exactly two octaves.
  Note high = Tone(0.06f, 0.05f, Hz(E6 + 5), Wave::Square, 0.3f);
  high.duty = 0.25f;
  high.lowPass = 6000;
  high.release = 0.25f;
  s.Add(high);
  s.Normalize(0.55f);
  return s.Take();
}

PcmSamples Gem(float seconds) {
  Synth s(seconds);
  Arpeggio(s, 0, 0.05f, {E6, G6, E6 + 12}, Wave::Triangle, 0.45f, 0.3f);
  s.Echo(0.08f, 0.25f);
  s.Normalize(0.55f);
  return s.Take();
}

// A zombie's groan: a buzzing, wobbling voice behind a muffle.
PcmSamples Groan(float length, float from, float to, float wobble) {
  // The 0.1 matches the release of both notes below, so they end exactly with the buffer: 0.55 +
  // 0.1 = 0.65 s for zb1. The length passed in must therefore stay above 0.1.
  const float seconds = length - 0.1f;  // the voice, then its release
  Synth s(length, false, 23);
  Note voice = Tone(0, seconds, from, Wave::Saw, 0.8f);
  voice.freqEnd = to;
  voice.attack = 0.04f;
  voice.sustain = 0.8f;
  voice.lowPass = 650;
  voice.vibratoHz = wobble;
  voice.vibratoDepth = 0.06f;
  voice.release = 0.1f;
  s.Add(voice);
  Note breath = Tone(0, seconds, 1, Wave::Noise, 0.15f);
  breath.lowPass = 1200;
  breath.release = 0.1f;
  s.Add(breath);
  s.Normalize(0.7f);
  return s.Take();
}

// Two short nasal grunts.
PcmSamples Pig(float seconds) {
  Synth s(seconds);
  // The first grunt has died away at 0.14 s, so the second starts after a short silence.
  for (float at : {0.0f, 0.17f}) {
    Note oink = Tone(at, 0.1f, 330, Wave::Square, 0.6f);
    oink.freqEnd = 220;
    oink.lowPass = 1400;
    oink.duty = 0.35f;
    oink.vibratoHz = 30;
    oink.vibratoDepth = 0.05f;
    oink.release = 0.04f;
    s.Add(oink);
  }
  s.Normalize(0.7f);
  return s.Take();
}

// Two barks: a falling bark with a burst of breath.
PcmSamples Dog(float seconds) {
  Synth s(seconds, false, 29);
  // The first bark ends at 0.13 s, leaving 0.07 s of silence before the second.
  for (float at : {0.0f, 0.2f}) {
    Note bark = Tone(at, 0.07f, 260, Wave::Saw, 0.7f);
    bark.freqEnd = 140;
    bark.lowPass = 1600;
    bark.release = 0.06f;
    s.Add(bark);
    Note breath = Tone(at, 0.04f, 1, Wave::Noise, 0.3f);
    breath.lowPass = 2500;
    breath.release = 0.04f;
    s.Add(breath);
  }
  s.Normalize(0.7f);
  return s.Take();
}

// A two-tone siren, four times.
PcmSamples Alarm(float seconds) {
  Synth s(seconds);
  for (int i = 0; i < 8; ++i) {
    // Even steps take the high tone and odd steps the low one, so eight steps make four cycles.
    // Length plus release is 0.25 s, one whole step, and the last note ends at 2 s, the length in
    // the table.
    Note n = Tone(0.25f * static_cast<float>(i), 0.22f, i % 2 ? 660.0f : 880.0f, Wave::Square, 0.4f);
    n.lowPass = 2500;
    n.attack = 0.01f;
    n.sustain = 0.9f;
    n.release = 0.03f;
    s.Add(n);
  }
  s.Normalize(0.6f);
  return s.Take();
}

// ---- music ----

struct Step {
  // Position and duration in beats, so a pattern keeps its shape when the tempo constant changes.
  float beat, beats;
  int note;
};

constexpr float kGardenBeat = 0.5f;  // 120 beats a minute
// Four bars of four beats: 16 * 0.5 = 8 s. The table uses this as the buffer length, so the
// pattern and its buffer stay equal when the beat changes.
constexpr float kGardenLength = 16 * kGardenBeat;
constexpr float kBossBeat = 0.4f;  // 150 beats a minute
// 16 * 0.4 = 6.4 s.
constexpr float kBossLength = 16 * kBossBeat;

// Cheerful: C, A minor, F, G; a bouncing bass, a soft strum and a hummable tune.
PcmSamples Garden(float seconds) {
  Synth s(seconds, true, 31);
  const float b = kGardenBeat;
  const std::array<std::array<int, 3>, 4> chords{{{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}}};
  // Each root lies an octave below the first note of the chord at the same index, so the two
  // arrays must keep the same order.
  const std::array<int, 4> roots{C3, A2, F3 - 12, G3 - 12};
  for (int bar = 0; bar < 4; ++bar) {
    const float at = static_cast<float>(bar) * 4 * b;
    for (int k = 0; k < 4; ++k) {
      // Odd beats go up 7 semitones, a fifth: the first bar plays C3, G3, C3, G3.
      Note bass = Tone(at + static_cast<float>(k) * b, b * 0.45f,
                       Hz(roots[static_cast<size_t>(bar)] + (k % 2 ? 7 : 0)), Wave::Triangle, 0.5f);
      bass.release = 0.08f;
      s.Add(bass);
    }
    for (int e = 0; e < 8; ++e) {
      const auto& chord = chords[static_cast<size_t>(bar)];
      // Eight half-beats run through three chord notes, giving indexes 0, 1, 2, 0, 1, 2, 0, 1 in
      // each bar, an octave above the written chord.
      Note strum = Tone(at + static_cast<float>(e) * b / 2, b * 0.2f,
                        Hz(chord[static_cast<size_t>(e % 3)] + 12), Wave::Square, 0.07f);
      strum.duty = 0.25f;
      strum.lowPass = 1800;
      strum.release = 0.1f;
      s.Add(strum);
      // The extra half step puts each hat midway between two strums: 0.125 s, 0.375 s and so on.
      Note hat = Tone(at + (static_cast<float>(e) + 0.5f) * b / 2, 0.01f, 1, Wave::Noise, 0.05f);
      hat.highPass = 6000;
      hat.release = 0.03f;
      s.Add(hat);
    }
  }
  // The entries join without gaps from beat 0 to beat 16, which is the whole loop.
  const Step tune[] = {
      {0, 1, E5},    {1, 0.5f, G5},    {1.5f, 0.5f, A5}, {2, 1, G5},  {3, 1, E5},    {4, 1, C5},
      {5, 0.5f, D5}, {5.5f, 0.5f, E5}, {6, 2, A4},       {8, 1, F5},  {9, 0.5f, E5}, {9.5f, 0.5f, D5},
      {10, 1, C5},   {11, 1, A4},      {12, 1, D5},      {13, 1, G5}, {14, 2, G5},
  };
  for (const Step& t : tune) {
    // Shortening to 0.85 leaves room for the release: the final G5 starts at 7 s and ends at 7 +
    // 0.85 + 0.12 = 7.97 s, just inside the 8 s loop.
    Note n = Tone(t.beat * b, t.beats * b * 0.85f, Hz(t.note), Wave::Triangle, 0.3f);
    n.attack = 0.01f;
    n.sustain = 0.6f;
    n.vibratoHz = 5;
    n.vibratoDepth = 0.004f;
    n.release = 0.12f;
    s.Add(n);
  }
  s.Normalize(0.6f);
  return s.Take();
}

// Tense: a driving minor bass, a kick on every beat, a snare on two and four, a nagging ostinato.
PcmSamples Boss(float seconds) {
  Synth s(seconds, true, 37);
  const float b = kBossBeat;
  const std::array<int, 4> roots{A2, A2, F3 - 12, E3 - 12};
  const std::array<std::array<int, 4>, 4> riff{
      {{A4, C5, B4, A4}, {A4, C5, E5, C5}, {F4, A4, C5, A4}, {Gs4, B4, E5, B4}}};
  for (int bar = 0; bar < 4; ++bar) {
    const float at = static_cast<float>(bar) * 4 * b;
    for (int e = 0; e < 8; ++e) {
      Note bass = Tone(at + static_cast<float>(e) * b / 2, b * 0.35f, Hz(roots[static_cast<size_t>(bar)]),
                       Wave::Saw, 0.45f);
      bass.lowPass = 480;
      bass.release = 0.04f;
      s.Add(bass);
      // Each bar plays its row of four notes twice, on the same half-beats as the bass.
      Note riffNote =
          Tone(at + static_cast<float>(e) * b / 2, b * 0.3f,
               Hz(riff[static_cast<size_t>(bar)][static_cast<size_t>(e % 4)]), Wave::Square, 0.1f);
      riffNote.duty = 0.4f;
      riffNote.lowPass = 2000;
      riffNote.release = 0.05f;
      s.Add(riffNote);
    }
    for (int k = 0; k < 4; ++k) {
      const float beat = at + static_cast<float>(k) * b;
      Note kick = Tone(beat, 0.05f, 130, Wave::Sine, 0.9f);
      kick.freqEnd = 45;
      kick.release = 0.1f;
      s.Add(kick);
      // k counts from 0, so 1 and 3 are the second and fourth beats; the snare sounds together
      // with the kick there.
      if (k % 2 == 1) {
        Note snare = Tone(beat, 0.04f, 1, Wave::Noise, 0.35f);
        snare.highPass = 1200;
        snare.lowPass = 7000;
        snare.release = 0.12f;
        s.Add(snare);
      }
    }
  }
  // A rising warning line over the last bar.
  Note rise = Tone(12 * b, 4 * b, Hz(E4), Wave::Saw, 0.12f);
  // Climbs one octave during beats 12 to 16, from 4.8 s to 6.4 s, while the long attack fades it
  // in.
  rise.freqEnd = Hz(E5);
  rise.lowPass = 1500;
  rise.attack = 0.6f;
  rise.release = 0.05f;
  s.Add(rise);
  s.Normalize(0.65f);
  return s.Take();
}

// render is a plain function pointer, so a lambda in the table must capture nothing; zb1 and zb2
// use such lambdas to give Groan different pitches.
struct Recipe {
  const char* name;
  float length;  // seconds: the length of the buffer the recipe fills
  PcmSamples (*render)(float seconds);
};

// Names are matched exactly, and callers use these spellings: the sound controller asks for "BGM1"
// and "Arlam", so renaming a row means changing its callers too.
const Recipe kRecipes[] = {
    {"BGM1", kGardenLength, &Garden},
    {"bgBoss", kBossLength, &Boss},
    {"Arlam", 2.0f, &Alarm},
    {"button", 0.08f, &Button},
    {"hit", 0.16f, &Hit},
    {"skill_crit", 0.34f, &Crit},
    {"skill_freeze", 0.5f, &Freeze},
    {"skill_slow", 0.45f, &Slow},
    {"merge_success", 0.32f, &Merge},
    {"flower_pot_land", 0.25f, &PotLand},
    {"win_wave", 0.7f, &WinWave},
    {"win_stage", 2.0f, &WinStage},
    {"unlock_plant", 1.3f, &UnlockPlant},
    {"coin", 0.4f, &Coin},
    {"gem", 0.55f, &Gem},
    {"zb1", 0.65f, [](float s) { return Groan(s, 120, 80, 5); }},
    {"zb2", 0.8f, [](float s) { return Groan(s, 95, 55, 3.5f); }},
    {"pig", 0.4f, &Pig},
    {"dog", 0.45f, &Dog},
};

}  // namespace

// Keeps the table's order and renders nothing here: each clip gets a closure with its own copy of
// the row.
std::vector<AudioClip> SoundClips::All() {
  std::vector<AudioClip> clips;
  for (const Recipe& r : kRecipes)
    clips.push_back(
        AudioClip{r.name, r.length, std::make_shared<ClipSamples>([r] { return r.render(r.length); })});
  return clips;
}

// Runs the recipe again on each call, so the caller gets its own samples.
PcmSamples SoundClips::Render(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.render(r.length);
  return {};
}
