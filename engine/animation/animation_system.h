// The animation clock of an engine context: advances skeleton views, delivers their events, moves followers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

class BoneFollower;
class SkeletonAnimation;
class SkeletonData;
class TrackEntry;
struct AnimationEventData;

// Once per frame in FramePhase::Animation: every enabled view advances on game time in the order it was
// enabled, its events and completions are delivered, then every follower snaps to its anchor. Views and
// followers enabled during the pass start on the next frame.
//
// Most views spend most frames with nothing but time happening to them (idle loops between their ends,
// finished entries, empty tracks). The pass leaves such a view out until the time it can take runs out
// or it is changed, keeps the steps it missed, and replays them into its times when it is read, changed
// or looked at again: the same additions in the same order, so its times come out bit for bit the same.
class AnimationSystem : public EngineService {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The skeleton at resource `path`, parsed once per context and shared by every view; null when missing
  // or malformed (logged on every attempt, so an override folder added later can still fix it).
  std::shared_ptr<const SkeletonData> LoadSkeleton(std::string_view path);

  // Enabled views in advance order (for drawing).
  template <class F>
  void ForEachView(F&& f) const {
    for (SkeletonAnimation* v : views_)
      if (v) f(*v);
  }

  // One frame; FramePhase::Animation calls it.
  void Step();

  // Enabled views the pass still looks at every frame (the rest are asleep).
  size_t AwakeViews() const;

  // Components call these from OnEnable / OnDisable.
  void Join(SkeletonAnimation* view);
  void Leave(SkeletonAnimation* view);
  void Join(BoneFollower* follower);
  void Leave(BoneFollower* follower);

  // What an advance produced, delivered after it in timeline order.
  struct Pending {
    double at = 0;  // seconds into this frame's step (view time)
    TrackEntry* entry = nullptr;
    uint64_t serial = 0;                        // the entry's life when it was produced
    const AnimationEventData* event = nullptr;  // null: the entry completed a run
    int track = 0;
  };

 private:
  friend class SkeletonAnimation;

  void AdvanceView(size_t slot, SkeletonAnimation* view, double step);
  void Deliver(size_t slot, SkeletonAnimation* view);
  void Compact();

  // Sleep: a view that only coasted or stood still this frame is left out while it can take the time.
  struct WakeUp {
    double at = 0;  // on clock_
    size_t slot = 0;
    uint32_t nap = 0;
  };
  static bool Later(const WakeUp& a, const WakeUp& b) { return a.at > b.at; }
  bool Nap(SkeletonAnimation& view);     // false: it has to stay awake
  void Settle(SkeletonAnimation& view);  // brings an asleep view's times up to the steps it missed
  void Rouse(SkeletonAnimation& view);   // settles it and looks at it again from its next step
  void SettleAll();                      // Settle for every view, outside the pass
  void WakeDue();
  void Rebase();
  void Rebuild();  // the wake-ups and the awake set from the views, after slots moved
  // The first awake slot from `from` on; SIZE_MAX when none.
  size_t NextAwake(size_t from) const {
    size_t w = from >> 6;
    if (w >= awake_.size()) return SIZE_MAX;
    uint64_t bits = awake_[w] & (~uint64_t{0} << (from & 63));
    while (!bits) {
      if (++w == awake_.size()) return SIZE_MAX;
      bits = awake_[w];
    }
    return w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
  }
  void SetAwake(size_t slot, bool awake) {
    const uint64_t bit = uint64_t{1} << (slot & 63);
    awake_[slot >> 6] = awake ? awake_[slot >> 6] | bit : awake_[slot >> 6] & ~bit;
  }

  Engine& engine_;
  int systemId_ = 0;
  bool stepping_ = false;
  std::vector<SkeletonAnimation*> views_;  // enabled order; null where one left
  std::vector<BoneFollower*> followers_;
  size_t vacant_ = 0;
  std::vector<Pending> pending_;
  std::vector<uint64_t> awake_;  // a bit per slot of views_
  std::vector<WakeUp> wakeUps_;  // a min-heap on `at`; stale ones are skipped
  // One time of an asleep view to bring up to date: the steps of the frames after `after`, at `scale`.
  struct Chain {
    double* value = nullptr;
    uint64_t after = 0;
    double scale = 1;
  };
  std::vector<Chain> chains_;  // kept for its storage
  uint64_t frame_ = 0;         // passes run
  size_t cursor_ = 0;          // the slot the pass is at
  uint64_t roused_ = 0;        // views woken so far
  double clock_ = 0;           // game time passed since the last rebase
  uint64_t stepsFrom_ = 1;     // the frame of steps_[0]
  std::vector<double> steps_;  // each frame's game time since the last rebase (-0 where none passed)
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};
