// The recording audio backend: channel state on the engine's real clock and a bounded event log.
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <limits>

// Makes no sound: each call from the game updates a channel's state and then adds an event to a
// ring of the latest kKeptEvents. Whether a channel plays is worked out on request, by comparing
// the clock with the end times that Play and PlayOneShot set, so no per-frame update is needed.
// Events unrolls the ring into time order, and both PlayedClips filter that copy.
NullAudioBackend::NullAudioBackend(std::function<double()> now) : now_(std::move(now)) {
  ring_.reserve(kKeptEvents);
}

// Returns the new event for the caller to fill in; the reference holds until the next Record or
// ClearEvents. Once the ring is full, next_ names the oldest slot, which is the next to be
// overwritten.
NullAudioBackend::Event& NullAudioBackend::Record(Kind kind, AudioChannel channel) {
  ++total_;
  if (ring_.size() < kKeptEvents) {
    ring_.emplace_back();
    next_ = ring_.size() % kKeptEvents;
    Event& e = ring_.back();
    e.kind = kind;
    e.channel = channel;
    return e;
  }
  Event& e = ring_[next_];
  next_ = (next_ + 1) % kKeptEvents;
  e.kind = kind;
  e.channel = channel;
  // A reused slot still holds its old event, so the optional fields go back to their defaults.
  e.clip.clear();
  e.loop = false;
  e.volume = 1;
  return e;
}

void NullAudioBackend::Play(AudioChannel channel, const AudioClip& clip, bool loop) {
  Channel& c = At(channel);
  c.clip = clip.name;
  c.loop = loop;
  c.clipUntil = loop ? std::numeric_limits<double>::infinity() : now_() + clip.length;
  Event& e = Record(Kind::Play, channel);
  e.clip = clip.name;
  e.loop = loop;
}

void NullAudioBackend::PlayOneShot(AudioChannel channel, const AudioClip& clip) {
  Channel& c = At(channel);
  // The later end wins, so a short one-shot does not cut off a longer one: ends at 5.0 and 3.2
  // leave 5.0.
  c.oneShotsUntil = std::max(c.oneShotsUntil, now_() + clip.length);
  Record(Kind::OneShot, channel).clip = clip.name;
}

void NullAudioBackend::Stop(AudioChannel channel) {
  Channel& c = At(channel);
  c.clip.clear();
  c.loop = false;
  c.clipUntil = c.oneShotsUntil = -1;
  Record(Kind::Stop, channel);
}

void NullAudioBackend::SetMuted(AudioChannel channel, bool muted) {
  At(channel).muted = muted;
  Record(muted ? Kind::Mute : Kind::Unmute, channel);
}

void NullAudioBackend::SetVolume(AudioChannel channel, float volume) {
  At(channel).volume = volume;
  Record(Kind::Volume, channel).volume = volume;
}

bool NullAudioBackend::IsPlaying(AudioChannel channel) const {
  const Channel& c = At(channel);
  return now_() < std::max(c.clipUntil, c.oneShotsUntil);
}

std::vector<NullAudioBackend::Event> NullAudioBackend::Events() const {
  if (ring_.size() < kKeptEvents) return ring_;
  std::vector<Event> out;
  out.reserve(ring_.size());
  for (size_t i = 0; i < ring_.size(); ++i) out.push_back(ring_[(next_ + i) % ring_.size()]);
  return out;
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
  std::vector<std::string> out;
  for (const Event& e : Events())
    if (e.kind == Kind::Play || e.kind == Kind::OneShot) out.push_back(e.clip);
  return out;
}

std::vector<std::string> NullAudioBackend::PlayedClips(AudioChannel channel) const {
  std::vector<std::string> out;
  for (const Event& e : Events())
    if ((e.kind == Kind::Play || e.kind == Kind::OneShot) && e.channel == channel) out.push_back(e.clip);
  return out;
}

void NullAudioBackend::ClearEvents() {
  ring_.clear();
  next_ = 0;
}
