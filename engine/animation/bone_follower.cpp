// Bone followers: the anchor index is cached per skeleton asset and checked by name before use.
#include "engine/animation/bone_follower.h"

#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/log.h"

BoneFollower::~BoneFollower() {
  if (system_) system_->Leave(this);
}

void BoneFollower::SetSkeletonAnimation(SkeletonAnimation* view) {
  view_ = view ? view->AliveToken() : nullptr;
  cachedData_ = nullptr;
  reported_ = false;
}

SkeletonAnimation* BoneFollower::skeletonAnimation() const {
  return view_ ? *view_ : nullptr;
}

void BoneFollower::SetBone(std::string anchorName) {
  boneName_ = std::move(anchorName);
  cachedData_ = nullptr;
  reported_ = false;
}

void BoneFollower::OnEnable() {
  Engine::Current().GetService<AnimationSystem>().Join(this);
}

void BoneFollower::OnDisable() {
  if (system_) system_->Leave(this);
}

void BoneFollower::Follow() {
  SkeletonAnimation* view = skeletonAnimation();
  Vector2 local;
  bool found = false;
  if (view && view->Data()) {
    const auto& names = view->Data()->AnchorNames();
    bool stale = cachedData_ != view->Data() || cachedAnchor_ < 0 ||
                 static_cast<size_t>(cachedAnchor_) >= names.size() ||
                 names[static_cast<size_t>(cachedAnchor_)] != boneName_;  // a new asset at the same address
    if (stale) {
      cachedData_ = view->Data();
      cachedAnchor_ = cachedData_->FindAnchor(boneName_);
    }
    found = view->TryGetAnchorLocal(cachedAnchor_, local);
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
  Vector3 world = view->transform().TransformPoint(Vector3(local));
  own.SetPosition({world.x, world.y, own.position().z});
  if (!positionOnly) own.SetRotation(view->transform().rotation());
}
