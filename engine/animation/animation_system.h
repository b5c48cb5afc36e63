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
  void AdvanceView(size_t slot, SkeletonAnimation* view, double step);
  void Deliver(size_t slot, SkeletonAnimation* view);
  void Compact();

  Engine& engine_;
  int systemId_ = 0;
  bool stepping_ = false;
  std::vector<SkeletonAnimation*> views_;  // enabled order; null where one left
  std::vector<BoneFollower*> followers_;
  size_t vacant_ = 0;
  std::vector<Pending> pending_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};
