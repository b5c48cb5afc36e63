// Bone followers: the anchor index is cached per skeleton asset, which the follower holds while it uses it.
#include "engine/animation/bone_follower.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/log.h"

// Each frame an enabled follower places its object on one anchor of a skeleton view and, unless
// positionOnly is set, takes over the view's rotation. Enabling joins the engine's animation
// system, which calls Follow once the views have advanced, so the anchor read belongs to this
// frame's pose. The setters only store the target, forget the cached skeleton and rearm the error
// message; the next Follow looks the name up again. The view is reached through its shared token,
// which holds null once the view is destroyed.
BoneFollower::~BoneFollower() {
  if (system_) system_->Leave(this);
}

void BoneFollower::SetSkeletonAnimation(SkeletonAnimation* view) {
  view_ = view ? view->AliveToken() : nullptr;
  cachedData_ = nullptr;
  localKnown_ = false;
  placed_ = false;
  reported_ = false;
}

SkeletonAnimation* BoneFollower::skeletonAnimation() const {
  return view_ ? *view_ : nullptr;
}

void BoneFollower::SetBone(std::string anchorName) {
  boneName_ = std::move(anchorName);
  cachedData_ = nullptr;
  localKnown_ = false;
  placed_ = false;
  reported_ = false;
}

void BoneFollower::OnEnable() {
  Engine::Current().GetService<AnimationSystem>().Join(this);
}

void BoneFollower::OnDisable() {
  if (system_) system_->Leave(this);
}

void BoneFollower::Snap() {
  SkeletonAnimation* view = skeletonAnimation();
  Vector2 local;
  bool found = false;
  if (view && view->Data()) {
    if (localKnown_ && view->PoseSerial() == localSerial_) {
      local = local_;
      found = true;
    } else {
      // Holding the asset keeps its address from being reused, so the pointer alone tells it is the same.
      if (cachedData_ != view->DataAsset()) {
        cachedData_ = view->DataAsset();
        cachedAnchor_ = cachedData_->FindAnchor(boneName_);
      }
      found = view->TryGetAnchorLocal(cachedAnchor_, local);
      // A new pose often leaves this anchor where it was (it keys others), and then there is nothing to
      // write; bit for bit, so that a zero keeps its sign.
      if (found && placed_ && placedSerial_ == localSerial_ &&
          std::bit_cast<uint64_t>(local) == std::bit_cast<uint64_t>(local_) && Unmoved(*view)) {
        localSerial_ = placedSerial_ = view->PoseSerial();
        return;
      }
      localKnown_ = found;
      local_ = local;
      localSerial_ = view->PoseSerial();
    }
  }
  if (!found) {
    if (!reported_) {
      reported_ = true;
      Debug::LogError("BoneFollower on " + gameObject().name() + ": " +
                      (view ? "no anchor '" + boneName_ + "' on " + view->gameObject().name()
                            : std::string("no skeleton view to follow")));
    }
    return;
  }
  Transform& own = transform();
  const Transform& viewTransform = view->transform();
  if (own.parent() == viewTransform.parent()) {
    // Siblings (the usual prefab layout): the view's local placement is all that is needed, which keeps
    // a follower per shot anchor cheap on a full grid.
    float r = viewTransform.localRotation() * Mathf::Deg2Rad;
    float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? 0.0f : std::sin(r);
    Vector3 scale = viewTransform.localScale();
    Vector2 scaled{local.x * scale.x, local.y * scale.y};
    Vector3 at = viewTransform.localPosition();
    own.SetLocalPosition(
        {at.x + cs * scaled.x - sn * scaled.y, at.y + sn * scaled.x + cs * scaled.y, own.localPosition().z});
    if (!positionOnly) own.SetLocalRotation(viewTransform.localRotation());
    placed_ = localKnown_;
    placedPositionOnly_ = positionOnly;
    placedSerial_ = localSerial_;
    placedView_ = viewTransform.ChangedAt();
    placedOwn_ = own.ChangedAt();
    return;
  }
  placed_ = false;
  Vector3 world = viewTransform.TransformPoint(Vector3(local));
  own.SetPosition({world.x, world.y, own.position().z});
  if (!positionOnly) own.SetRotation(viewTransform.rotation());
}
