// Skeleton views: tracks, queued entries, the timeline walk that finds events and completions, the pose.
#include "engine/animation/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

// Shorter animations are treated as a single instant, so a loop cannot spin without moving on.
constexpr double kMinLength = 1e-3;
// A step that would loop more runs than this jumps straight to its phase, so one frame's work stays small
// however large the time scale.
constexpr double kMaxWholeRuns = 16;

// Callers test for zero to pick the instant case: 0.0005 s gives 0, while 0.001 s is kept as it
// is.
double Length(const AnimationData& a) {
  return a.duration < kMinLength ? 0.0 : a.duration;
}

const std::string kNoName;

// Comparing with the last record alone is enough, because one track is walked to its end before
// the next begins. The serial is stored beside the pointer because entries are reused, and
// delivery skips a record whose serial no longer matches.
void Record(std::vector<AnimationSystem::Pending>& out, double at, TrackEntry* entry, uint64_t serial,
            const AnimationEventData* event, int track) {
  // Keeps each track's records in time order even where rounding would nudge one back.
  if (!out.empty() && out.back().track == track && out.back().at > at) at = out.back().at;
  out.push_back({at, entry, serial, event, track});
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() : alive_(std::make_shared<SkeletonAnimation*>(this)) {}

SkeletonAnimation::~SkeletonAnimation() {
  *alive_ = nullptr;
  if (system_) system_->Leave(this);
}

// Does nothing when an earlier call, such as SetAnimation, has already set the view up.
void SkeletonAnimation::Awake() {
  Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  Engine::Current().GetService<AnimationSystem>().Join(this);
}

void SkeletonAnimation::OnDisable() {
  if (system_) system_->Leave(this);
}

// The token is cleared here as well as in the destructor, so followers lose the view at once even
// if the object's memory outlives this call.
void SkeletonAnimation::OnDestroy() {
  *alive_ = nullptr;
  if (system_) system_->Leave(this);
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (initialized_ && !overwrite) return;
  Rouse();
  for (TrackEntry*& head : tracks_) {
    ReleaseChain(head);
    head = nullptr;
  }
  ReleaseRetired();
  data_ = skeletonDataAsset;
  initialized_ = data_ != nullptr;
  skin_ = 0;
  offsets_.assign(data_ ? data_->AnchorNames().size() : 0, Vector2{});
  poseDirty_ = true;
  ++poseSerial_;
  heads_ = 0;
  if (!data_) return;
  if (!initialSkinName.empty()) SetSkin(initialSkinName);
  if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

bool SkeletonAnimation::EnsureInitialized() {
  if (!initialized_) Initialize(false);
  return data_ != nullptr;
}

bool SkeletonAnimation::CheckTrack(int track, const char* operation) const {
  if (track >= 0 && track < kMaxTracks) return true;
  Debug::LogError(std::string("SkeletonAnimation on ") + gameObject().name() + ": " + operation +
                  " on track " + std::to_string(track) + ", which does not exist");
  return false;
}

const AnimationData* SkeletonAnimation::FindAnimation(std::string_view name, const char* operation) {
  if (!EnsureInitialized()) {
    Debug::LogError(std::string("SkeletonAnimation on ") + gameObject().name() + ": " + operation + " '" +
                    std::string(name) + "' without a skeleton");
    return nullptr;
  }
  const AnimationData* animation = data_->FindAnimation(name);
  if (!animation)
    Debug::LogError(std::string("SkeletonAnimation on ") + gameObject().name() + ": skeleton '" +
                    data_->Name() + "' has no animation '" + std::string(name) + "'");
  return animation;
}

TrackEntry* SkeletonAnimation::Acquire(const AnimationData* animation, int track, bool loop, float delay) {
  TrackEntry* entry;
  if (!free_.empty()) {
    entry = free_.back();
    free_.pop_back();
  } else if (ownEntriesUsed_ < ownEntries_.size()) {
    entry = &ownEntries_[ownEntriesUsed_++];
  } else {
    entries_.push_back(std::make_unique<TrackEntry>());
    entry = entries_.back().get();
  }
  entry->owner_ = this;
  entry->animation_ = animation;
  entry->length_ = Length(*animation);
  entry->eventful_ = !animation->events.empty();
  entry->keyed_ = !animation->anchors.empty();
  entry->track_ = track;
  entry->loop_ = loop;
  entry->completed_ = false;
  entry->delay_ = delay;
  entry->trackTime_ = 0;
  entry->localTime_ = 0;
  entry->startAt_ = 0;
  entry->next_ = nullptr;
  entry->serial_ = nextSerial_++;
  return entry;
}

// The entry's memory stays with the view, so a pending record can still read the serial through
// its pointer and see that this life is over.
void SkeletonAnimation::Release(TrackEntry* entry) {
  entry->serial_ = nextSerial_++;  // what is still pending for it is dropped
  entry->Complete = nullptr;
  entry->Event = nullptr;
  entry->next_ = nullptr;
  free_.push_back(entry);
}

void SkeletonAnimation::ReleaseChain(TrackEntry* entry) {
  while (entry) {
    // Read before Release, which clears next_.
    TrackEntry* next = entry->next_;
    Release(entry);
    entry = next;
  }
}

// Retired entries were replaced during an advance but may still have records to deliver, so they
// keep their serial and callbacks until this runs.
void SkeletonAnimation::ReleaseRetired() {
  for (TrackEntry* e : retired_) Release(e);
  retired_.clear();
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (!CheckTrack(track, "SetAnimation")) return nullptr;
  const AnimationData* animation = FindAnimation(name, "SetAnimation");
  if (!animation) return nullptr;
  Rouse();
  auto index = static_cast<size_t>(track);
  if (tracks_.size() <= index) tracks_.resize(index + 1, nullptr);
  if (!tracks_[index]) ++heads_;
  ReleaseChain(tracks_[index]);
  TrackEntry* entry = Acquire(animation, track, loop, 0);
  tracks_[index] = entry;
  poseDirty_ = true;
  return entry;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (!CheckTrack(track, "AddAnimation")) return nullptr;
  const AnimationData* animation = FindAnimation(name, "AddAnimation");
  if (!animation) return nullptr;
  Rouse();
  auto index = static_cast<size_t>(track);
  if (tracks_.size() <= index) tracks_.resize(index + 1, nullptr);
  TrackEntry* entry = Acquire(animation, track, loop, delay);
  TrackEntry* last = tracks_[index];
  if (!last) {
    entry->trackTime_ = -std::max(0.0f, delay);
    tracks_[index] = entry;
    ++heads_;
    poseDirty_ = true;
    return entry;
  }
  while (last->next_) last = last->next_;
  double start = delay;
  if (delay <= 0) {
    double length = Length(*last->animation_);
    double played = std::max(0.0, last->trackTime_);
    if (length <= 0)
      start += played;
    else if (last->loop_)
      start += played - last->localTime_ + length;  // the end of the run now playing
    else
      start += std::max(length, played);
  }
  entry->startAt_ = start;
  last->next_ = entry;
  return entry;
}

void SkeletonAnimation::ClearTracks() {
  Rouse();
  for (TrackEntry*& head : tracks_) {
    ReleaseChain(head);
    head = nullptr;
  }
  heads_ = 0;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (!CheckTrack(track, "ClearTrack")) return;
  auto index = static_cast<size_t>(track);
  if (index >= tracks_.size() || !tracks_[index]) return;
  Rouse();
  ReleaseChain(tracks_[index]);
  tracks_[index] = nullptr;
  --heads_;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

void SkeletonAnimation::SetToSetupPose() {
  Rouse();
  std::fill(offsets_.begin(), offsets_.end(), Vector2{});
  poseDirty_ = true;
  ++poseSerial_;
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
  if (!EnsureInitialized()) {
    Debug::LogError("SkeletonAnimation on " + gameObject().name() + ": SetSkin '" + std::string(name) +
                    "' without a skeleton");
    return false;
  }
  const auto& skins = data_->Skins();
  for (size_t i = 0; i < skins.size(); ++i) {
    if (skins[i].name == name) {
      Rouse();
      skin_ = static_cast<int>(i);
      ++poseSerial_;
      return true;
    }
  }
  Debug::LogError("SkeletonAnimation on " + gameObject().name() + ": skeleton '" + data_->Name() +
                  "' has no skin '" + std::string(name) + "'");
  return false;
}

const std::string& SkeletonAnimation::SkinName() const {
  return data_ ? data_->Skins()[static_cast<size_t>(skin_)].name : kNoName;
}

const std::string& SkeletonAnimation::AnimationName() const {
  TrackEntry* entry = GetCurrent(0);
  return entry ? entry->AnimationName() : kNoName;
}

float SkeletonAnimation::AnimationTime() const {
  TrackEntry* entry = GetCurrent(0);
  return entry ? entry->AnimationTime() : 0.0f;
}

bool SkeletonAnimation::TryGetAnchorPosition(std::string_view anchor, Vector3& world) const {
  Vector2 local;
  if (!data_ || !TryGetAnchorLocal(data_->FindAnchor(anchor), local)) return false;
  world = transform().TransformPoint(Vector3(local));
  return true;
}

Vector3 SkeletonAnimation::AnchorPosition(std::string_view anchor) const {
  Vector3 world;
  if (TryGetAnchorPosition(anchor, world)) return world;
  Debug::LogError("SkeletonAnimation on " + gameObject().name() + ": skin '" + SkinName() +
                  "' of skeleton '" + (data_ ? data_->Name() : std::string("(none)")) + "' has no anchor '" +
                  std::string(anchor) + "'");
  return transform().position();
}

// ---- the timeline walk ----

double SkeletonAnimation::Allowance() const {
  if (!retired_.empty() || poseDirty_) return -1;
  double allowance = std::numeric_limits<double>::infinity();
  for (const TrackEntry* e : tracks_) {
    if (!e) continue;
    // What Coast takes, over every step to come: keyed anchors pose every frame, a handover or a start
    // delay is the timeline walk's, and events or the run's end must be looked at.
    if (e->keyed_ || e->next_ || e->trackTime_ < 0) return -1;
    if (e->completed_) continue;
    if (e->eventful_) return -1;
    // Less what the sums of up to a few thousand steps can round up by (half an ulp each), however small
    // the steps are.
    const double slack = 1e-12 * (e->length_ + 1);
    allowance = std::min(allowance, (e->length_ - Time::kEpsilon) - e->localTime_ - slack);
  }
  return allowance;
}

void SkeletonAnimation::Advance(double step, std::vector<AnimationSystem::Pending>& out) {
  ReleaseRetired();
  if (!data_) return;
  bool moved = false;
  bool keyed = false;  // something that plays keys anchors, so the pose has to be sampled again
  step = std::min(step, SkeletonAnimation::kMaxStep);
  if (step > 0) {
    for (size_t t = 0; t < tracks_.size(); ++t) {
      TrackEntry* entry = tracks_[t];
      if (!entry) continue;
      moved = true;
      // Most of a frame's entries are one lone entry in the middle of a run with nothing to tell; they
      // only move on (AdvanceTrack would do the same, at a few times the cost).
      if (entry->Coasts(step)) {
        entry->MoveOn(step);
        keyed = keyed || entry->keyed_;
        continue;
      }
      AdvanceTrack(static_cast<int>(t), step, out);
      keyed = keyed || tracks_[t]->keyed_;
    }
  }
  // Without keyed anchors a pose pass changes nothing (a handover or a new entry sets poseDirty_).
  if (poseDirty_ || (moved && keyed)) ApplyPose();
}

// Splits the step among the start delay, the current entry and any queued ones that come due. With
// the entry at 1.9, the next due at 2.0 and a step of 0.3, the first plays 0.1 and the next gets
// 0.2. `at` carries the time already used, so records of both share one time scale.
void SkeletonAnimation::AdvanceTrack(int track, double step, std::vector<AnimationSystem::Pending>& out) {
  auto index = static_cast<size_t>(track);
  double remaining = step;
  double at = 0;
  TrackEntry* entry = tracks_[index];
  while (entry) {
    if (entry->trackTime_ < 0) {  // its start delay
      double wait = std::min(remaining, -entry->trackTime_);
      entry->trackTime_ += wait;
      remaining -= wait;
      at += wait;
      if (entry->trackTime_ < -Time::kEpsilon) return;
      entry->trackTime_ = 0;
    }
    TrackEntry* next = entry->next_;
    double budget = remaining;
    bool handOver = false;
    if (next) {
      double until = next->startAt_ - entry->trackTime_;
      if (until <= remaining + Time::kEpsilon) {
        // A start time already passed gives a negative wait, which becomes 0 and hands over at
        // once.
        budget = std::clamp(until, 0.0, remaining);
        handOver = true;
      }
    }
    Play(*entry, budget, at, out);
    remaining -= budget;
    at += budget;
    if (!handOver) return;
    // The queued entry takes over with whatever is left of the step.
    entry->next_ = nullptr;
    // Retired and not released, because the records just made for it need its serial and callbacks
    // at delivery.
    retired_.push_back(entry);
    tracks_[index] = next;
    poseDirty_ = true;
    entry = next;
  }
}

void SkeletonAnimation::Play(TrackEntry& entry, double budget, double at,
                             std::vector<AnimationSystem::Pending>& out) {
  // Track time runs on after an unlooped entry completes, so a queued entry's start time is still
  // reached.
  entry.trackTime_ += budget;
  if (entry.completed_ || budget <= 0) return;
  const AnimationData& animation = *entry.animation_;
  const auto& events = animation.events;
  const double length = Length(animation);
  const uint64_t serial = entry.serial_;
  TrackEntry* self = &entry;

  if (length <= 0) {  // an instant: one whole run per advance that moves
    for (auto& e : events) Record(out, at, self, serial, &e, entry.track_);
    Record(out, at, self, serial, nullptr, entry.track_);
    entry.localTime_ = animation.duration;
    entry.completed_ = !entry.loop_;
    return;
  }

  double remaining = budget;
  // With length 0.5 and local time 0.2, the current run needs 0.3 more, so a budget above 8.3
  // jumps.
  if (entry.loop_ && remaining - (length - entry.localTime_) > kMaxWholeRuns * length) {
    Jump(entry, remaining, at, out);
    return;
  }
  while (remaining > 0) {
    const double from = entry.localTime_;
    const double to = from + remaining;
    auto first = std::lower_bound(events.begin(), events.end(), from,
                                  [](const AnimationEventData& e, double t) { return e.time < t; });
    // An event exactly at `to` is left for the next step, whose search includes its own start, so
    // it is told once. Landing within epsilon of the end counts as reaching it.
    if (to < length - Time::kEpsilon) {
      for (auto it = first; it != events.end() && it->time < to; ++it)
        Record(out, at + (it->time - from), self, serial, &*it, entry.track_);
      entry.localTime_ = to;
      return;
    }
    // This run ends inside the step: its remaining events (one at the very end included), then completion.
    for (auto it = first; it != events.end(); ++it)
      Record(out, at + (it->time - from), self, serial, &*it, entry.track_);
    // From 0.9 in a 1 s loop with 0.3 left, completion falls 0.1 in, and the next pass plays on
    // from 0 to 0.2.
    double used = std::max(0.0, length - from);
    at += used;
    remaining -= used;
    Record(out, at, self, serial, nullptr, entry.track_);
    if (!entry.loop_) {
      // Holding the end time makes ApplyPose keep the last pose.
      entry.localTime_ = animation.duration;
      entry.completed_ = true;
      return;
    }
    entry.localTime_ = 0;
  }
}

// However many runs are skipped, one completion is recorded. With length 1, local time 0.4, budget
// 20.3 and events at 0.2 and 0.7, the 0.7 event comes at 0.3, completion at 0.6 and the 0.2 event
// at 0.8; local time ends at 20.7 mod 1 = 0.7.
void SkeletonAnimation::Jump(TrackEntry& entry, double budget, double at,
                             std::vector<AnimationSystem::Pending>& out) {
  const auto& events = entry.animation_->events;
  const double length = Length(*entry.animation_);
  const double from = entry.localTime_;
  const uint64_t serial = entry.serial_;
  // Every event is crossed; each is told once, in the order of the run now playing and the one after it.
  auto split = std::lower_bound(events.begin(), events.end(), from,
                                [](const AnimationEventData& e, double t) { return e.time < t; });
  for (auto it = split; it != events.end(); ++it)
    Record(out, at + (it->time - from), &entry, serial, &*it, entry.track_);
  const double runEnd = at + (length - from);
  Record(out, runEnd, &entry, serial, nullptr, entry.track_);
  for (auto it = events.begin(); it != split; ++it)
    Record(out, runEnd + it->time, &entry, serial, &*it, entry.track_);
  entry.localTime_ = std::fmod(from + budget, length);
}

void SkeletonAnimation::ApplyPose() {
  poseDirty_ = false;
  ++poseSerial_;
  for (TrackEntry* entry : tracks_) {
    if (!entry || entry->trackTime_ < 0) continue;
    for (auto& timeline : entry->animation_->anchors)
      offsets_[static_cast<size_t>(timeline.anchor)] = timeline.Sample(entry->localTime_);
  }
}
