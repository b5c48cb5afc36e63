// A skeleton view: plays named animations on tracks over a shared skeleton asset and reports their events.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_data.h"
#include "engine/component.h"
#include "engine/time.h"

// One animation played (or queued) on a track. Owned by its view; valid while it is on its track — it
// is recycled once replaced, cleared or followed by the next queued entry, so do not keep it across frames.
class TrackEntry {
  // First: what the animation pass reads of every entry each frame, together in memory.
  friend class SkeletonAnimation;
  friend class AnimationSystem;

  const AnimationData* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  bool completed_ = false;
  float delay_ = 0;
  double trackTime_ = 0;
  double localTime_ = 0;
  double startAt_ = 0;  // queued: the previous entry's track time at which this one takes over
  TrackEntry* next_ = nullptr;
  uint64_t serial_ = 0;  // changes whenever the entry is recycled
  // From the animation, so that an entry that only moves on reads nothing else.
  double length_ = 0;                   // the duration, 0 for an instant
  bool eventful_ = false;               // it has timed events
  bool keyed_ = false;                  // it keys anchors
  SkeletonAnimation* owner_ = nullptr;  // the view it belongs to, which brings its times up to date

  // Nothing but time happens to it over `step`: a lone entry that has finished, or is in the middle of a
  // run with no events to tell. It then only moves on.
  bool Coasts(double step) const {
    return !next_ && trackTime_ >= 0 &&
           (completed_ || (!eventful_ && localTime_ + step < length_ - Time::kEpsilon));
  }
  void MoveOn(double step) {
    trackTime_ += step;
    if (!completed_) localTime_ += step;
  }

 public:
  const AnimationData& Animation() const { return *animation_; }
  const std::string& AnimationName() const { return animation_->name; }
  int TrackIndex() const { return track_; }
  bool Loop() const { return loop_; }
  float Delay() const { return delay_; }
  // Seconds of view time since it began playing; negative while its start delay runs.
  double TrackTime() const;
  // Position inside the animation (within the current run for a loop), seconds.
  float AnimationTime() const;
  // A non-looping entry that reached its end (it then holds its last pose).
  bool IsComplete() const { return completed_; }
  TrackEntry* Next() const { return next_; }

  // Called with the animation's name at the end of every run (once for a non-looping entry), before the
  // view's own callback. A loop stepped across more than 16 runs in one frame jumps to its phase and
  // completes once.
  std::function<void(const std::string& animation)> Complete;
  // Called for each timed event crossed, in time order, before the view's own callback; in a jump each
  // event once.
  std::function<void(const std::string& event, float time)> Event;
};

// A view's own time scale, read and assigned like a float. Assigning it tells the view, which the animation
// pass may have stopped looking at while nothing but time happened to it.
class ViewTimeScale {
 public:
  explicit ViewTimeScale(SkeletonAnimation& view) : view_(view) {}
  ViewTimeScale(const ViewTimeScale&) = delete;
  ViewTimeScale& operator=(const ViewTimeScale& other) { return *this = other.value_; }
  ViewTimeScale& operator=(float scale);
  ViewTimeScale& operator*=(float factor) { return *this = value_ * factor; }
  operator float() const { return value_; }

 private:
  SkeletonAnimation& view_;
  float value_ = 1;
};

// Advances only while enabled in an active object, on game time (Time::deltaTime, so it stands still at
// time scale 0) multiplied by its own timeScale. Callbacks run inside the animation pass and may change
// the view freely: set or clear animations, re-initialise, disable or destroy its object.
class SkeletonAnimation : public Component {
 public:
  static constexpr int kMaxTracks = 16;
  ViewTimeScale timeScale{*this};  // multiplies game time for this view; 0 or less stands still

 private:
  // The head entry of each track in use, kept in the view; slots from size() on are empty.
  class Tracks {
   public:
    size_t size() const { return count_; }
    TrackEntry*& operator[](size_t i) { return heads_[i]; }
    TrackEntry* operator[](size_t i) const { return heads_[i]; }
    void resize(size_t n, TrackEntry* /*empty*/) { count_ = n; }  // only ever grows
    TrackEntry** begin() { return heads_.data(); }
    TrackEntry** end() { return heads_.data() + count_; }
    TrackEntry* const* begin() const { return heads_.data(); }
    TrackEntry* const* end() const { return heads_.data() + count_; }

   private:
    size_t count_ = 0;
    std::array<TrackEntry*, kMaxTracks> heads_{};
  };

  // What the animation pass reads of every view each frame, kept together in memory after timeScale,
  // with the first entries the view plays.
  int heads_ = 0;  // tracks with an entry
  bool poseDirty_ = false;
  uint64_t poseSerial_ = 0;
  std::shared_ptr<const SkeletonData> data_;
  std::vector<TrackEntry*> retired_;  // replaced by a queued entry during a pass; recycled after delivery
  Tracks tracks_;
  std::array<TrackEntry, 2> ownEntries_;  // used before any entry is made on the heap
  size_t ownEntriesUsed_ = 0;

 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // Adopted by Initialize; assigning it alone changes nothing that plays.
  std::shared_ptr<const SkeletonData> skeletonDataAsset;
  std::string initialSkinName;    // empty: the asset's first skin
  std::string startingAnimation;  // played on track 0 by Initialize when set
  bool startingLoop = false;
  bool visible = true;    // drawn or not; hidden views still animate and send events
  bool inCanvas = false;  // drawn by an interface graphic in its canvas, not with the world's figures

  // The view-wide callbacks, after the entry's own: every completion and every event of every track.
  std::function<void(const std::string& animation)> Complete;
  std::function<void(const std::string& event, float time)> Event;

  // Takes skeletonDataAsset, clears every track (no callbacks), restores the set-up pose and the initial
  // skin, then plays startingAnimation. Without `overwrite` it does nothing once initialised. Awake calls
  // Initialize(false); the other operations initialise on first use too.
  void Initialize(bool overwrite);
  bool IsValid() const { return data_ != nullptr; }
  const SkeletonData* Data() const { return data_.get(); }

  // Plays `name` from its start on `track`, dropping what played or was queued there. An unknown name is
  // logged and changes nothing. The entry starts moving at the next animation pass.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the last entry of `track`. It begins `delay` seconds after that entry began; a
  // delay of 0 or less counts back from the end of that entry's current run (0: as it completes). On an
  // empty track it starts after `delay` seconds.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Empty tracks keep the pose they left; SetToSetupPose restores the rest pose.
  void ClearTracks();
  void ClearTrack(int track);
  TrackEntry* GetCurrent(int track) const;
  // Every anchor back at its rest position; playing tracks pose again at the next pass.
  void SetToSetupPose();
  // Switches the skin (rest positions of the anchors); an unknown name is logged and keeps the current one.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const;

  // Track 0's animation ("" when it is empty) and its position in it, seconds. With the skeleton's
  // Data()->Name() and SkinName() this is what the art draws.
  const std::string& AnimationName() const;
  float AnimationTime() const;

  // Where the anchor is now, in world space through this object's transform (a negative x scale mirrors).
  // False when the current skin has no such anchor.
  bool TryGetAnchorPosition(std::string_view anchor, Vector3& world) const;
  // As above; a missing anchor is logged and gives this object's own position.
  Vector3 AnchorPosition(std::string_view anchor) const;
  // The anchor by index into Data()->AnchorNames(), relative to the skeleton root.
  bool TryGetAnchorLocal(int anchor, Vector2& local) const {
    if (!data_ || anchor < 0 || static_cast<size_t>(anchor) >= offsets_.size()) return false;
    const auto& rest = data_->Skins()[static_cast<size_t>(skin_)].rest[static_cast<size_t>(anchor)];
    if (!rest) return false;
    local = *rest + offsets_[static_cast<size_t>(anchor)];
    return true;
  }
  // Changes whenever an anchor may have moved relative to the skeleton root (a pose, a skin, a new asset),
  // so a reader can keep what TryGetAnchorLocal gave until then.
  uint64_t PoseSerial() const { return poseSerial_; }
  // The asset in use (what Data() points at), for holders that must not see its address reused.
  const std::shared_ptr<const SkeletonData>& DataAsset() const { return data_; }

  // Lets followers notice this view going away without holding a pointer that could dangle.
  const std::shared_ptr<SkeletonAnimation*>& AliveToken() const { return alive_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  friend class TrackEntry;
  friend class ViewTimeScale;

  bool EnsureInitialized();
  bool CheckTrack(int track, const char* operation) const;
  const AnimationData* FindAnimation(std::string_view name, const char* operation);
  TrackEntry* Acquire(const AnimationData* animation, int track, bool loop, float delay);
  void Release(TrackEntry* entry);
  void ReleaseChain(TrackEntry* entry);
  void ReleaseRetired();

  // Advances every track by `step` seconds of view time, records what it crossed, then poses.
  void Advance(double step, std::vector<AnimationSystem::Pending>& out);
  void AdvanceTrack(int track, double step, std::vector<AnimationSystem::Pending>& out);
  void Play(TrackEntry& entry, double budget, double at, std::vector<AnimationSystem::Pending>& out);
  // A loop stepped across many runs: lands on its phase, telling each event and one completion once.
  void Jump(TrackEntry& entry, double budget, double at, std::vector<AnimationSystem::Pending>& out);
  void ApplyPose();
  // An advance by `step` would change nothing: no track moves, no pose is due, nothing waits for release.
  bool AtRest(double step) const { return retired_.empty() && !poseDirty_ && (heads_ == 0 || !(step > 0)); }
  // The usual frame of a view, done in the pass itself: each track holds one entry that has finished or is
  // in the middle of a run with nothing to tell, none keys anchors and no pose is due. Moves them on as
  // Advance would and returns true; otherwise changes nothing and returns false.
  bool Coast(double step) {
    if (!retired_.empty() || poseDirty_ || !data_ || !(step > 0) || step > kMaxStep) return false;
    for (const TrackEntry* e : tracks_)
      if (e && (e->keyed_ || !e->Coasts(step))) return false;
    for (TrackEntry* e : tracks_)
      if (e) e->MoveOn(step);
    return true;
  }
  // About 30 years: beyond it (an infinite scale among them) a step only changes the phase.
  static constexpr double kMaxStep = 1e9;

  // While nothing but time happens to a view (see Nap), the pass leaves it out and keeps the steps it
  // missed; readers and changes bring it up to date first.
  void Settle() const {
    if (asleep_) [[unlikely]]
      system_->Settle(const_cast<SkeletonAnimation&>(*this));
  }
  void Rouse() {
    if (asleep_) [[unlikely]]
      system_->Rouse(*this);
  }
  // How much more view time it can take with nothing but time happening to it (infinite when that lasts);
  // negative when the pass has to look at it every frame.
  double Allowance() const;
  bool asleep_ = false;
  uint32_t nap_ = 0;      // which sleep it is in, to tell stale wake-ups
  uint64_t settled_ = 0;  // asleep: the last frame of the pass whose step its times hold
  double wakeAt_ = 0;     // asleep: on the pass's clock

  bool initialized_ = false;
  int skin_ = 0;
  std::vector<Vector2> offsets_;  // the pose: per anchor, from its rest position
  std::vector<std::unique_ptr<TrackEntry>>
      entries_;  // every entry made past ownEntries_; recycled, never freed early
  std::vector<TrackEntry*> free_;
  uint64_t nextSerial_ = 1;
  AnimationSystem* system_ = nullptr;
  size_t slot_ = 0;
  std::shared_ptr<SkeletonAnimation*> alive_;
};

inline double TrackEntry::TrackTime() const {
  owner_->Settle();
  return trackTime_;
}
inline float TrackEntry::AnimationTime() const {
  owner_->Settle();
  return static_cast<float>(localTime_);
}
inline ViewTimeScale& ViewTimeScale::operator=(float scale) {
  view_.Rouse();  // the steps it missed ran at the old scale
  value_ = scale;
  return *this;
}
