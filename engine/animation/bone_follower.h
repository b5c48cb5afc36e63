// Keeps an object on a named anchor of a skeleton view, moved every frame right after the animations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/skeleton_animation.h"
#include "engine/component.h"

class AnimationSystem;

// Sets its own object's world x and y (its depth stays) to the anchor each frame while enabled in an
// active object, and also its world rotation to the view's unless positionOnly. A missing view or anchor
// is logged once per setting and leaves the object where it is.
class BoneFollower : public Component {
 public:
  ~BoneFollower() override;

  void SetSkeletonAnimation(SkeletonAnimation* view);
  SkeletonAnimation* skeletonAnimation() const;
  void SetBone(std::string anchorName);
  const std::string& boneName() const { return boneName_; }

  bool positionOnly = false;

  // Snaps to the anchor now (the animation pass calls it every frame).
  void Follow() {
    if (!Placed()) Snap();
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  // Most frames neither the pose nor either placement moved since the last snap beside a sibling view,
  // which would then write what is there. A new parent is a new tick too.
  bool Placed() const {
    if (!placed_) return false;
    const SkeletonAnimation* view = *view_;  // placed_ holds a token
    return view && view->PoseSerial() == placedSerial_ && Unmoved(*view);
  }
  // Both placements and the setting as the last snap left them.
  bool Unmoved(const SkeletonAnimation& view) const {
    return placedPositionOnly_ == positionOnly && transform().ChangedAt() == placedOwn_ &&
           view.transform().ChangedAt() == placedView_;
  }
  void Snap();

  // First: what the pass reads of every follower each frame (Placed), together in memory.
  std::shared_ptr<SkeletonAnimation*> view_;  // the view's alive token: null inside once it is gone
  // What the last snap beside a sibling view was worked out from: unchanged, it would write the same again.
  bool placed_ = false;
  bool placedPositionOnly_ = false;
  uint64_t placedSerial_ = 0;
  uint64_t placedView_ = 0;  // the view's transform tick
  uint64_t placedOwn_ = 0;   // our transform's tick after the snap
  std::string boneName_;
  std::shared_ptr<const SkeletonData> cachedData_;  // the asset cachedAnchor_ belongs to
  int cachedAnchor_ = -1;
  // The anchor as the view gave it at pose localSerial_ (the view stays the same one while view_ is held).
  bool localKnown_ = false;
  uint64_t localSerial_ = 0;
  Vector2 local_;
  bool reported_ = false;
  AnimationSystem* system_ = nullptr;
  size_t slot_ = 0;
};
