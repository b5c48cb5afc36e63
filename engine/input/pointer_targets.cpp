// Counting pointer targets up the tree, and the set-aside ones whose raycastTarget is off.
#include "engine/input/pointer_targets.h"

#include "engine/input/collider_2d.h"
#include "engine/render/component_kinds.h"
#include "engine/ui/graphic.h"

namespace {
// A graphic or collider is either counted in its object's subtree or listed in setAside_ with a
// pointer to its flag, and the component itself records which. Added picks the state, SetAside and
// CatchUp move a component from one to the other, and Released undoes whichever holds. The list
// keeps raw pointers, so a component must be released before it is destroyed.
const bool* RaycastTargetOf(Component& c, uint32_t kinds) {
  if (kinds & kKindGraphic) return &static_cast<Graphic&>(c).raycastTarget;
  if (kinds & kKindCollider) return &static_cast<Collider2D&>(c).raycastTarget;
  return nullptr;
}
}  // namespace

PointerTargets::PointerTargets(Engine& engine) : kinds_(engine.GetService<ComponentKinds>()) {}

void PointerTargets::Added(Component& c) {
  const bool* target = RaycastTargetOf(c, kinds_.Of(c));
  // A rectangle, canvas, group or mask on an object above targets changes what they are: a kept list
  // walks the object again.
  if (c.gameObject_->pointerTargets_ || (target && *target)) PointerScene::Added(c.gameObject_);
  if (!target) return;
  if (*target)
    Count(c);
  else if (c.gameObject_->activeInHierarchy())
    Watch(c, target);
  else
    c.pointerTarget_ = Component::kDormantTarget;
}

void PointerTargets::Released(Component& c) {
  // Even one set aside may still be listed by a kept hit list, which must not outlive it.
  PointerScene::Changed();
  if (c.pointerTarget_ == Component::kCountedTarget) c.gameObject_->CountPointerTargets(-1);
  if (c.pointerTarget_ == Component::kSetAsideTarget) Remove(c);
  c.pointerTarget_ = Component::kNoTarget;
}

void PointerTargets::ActiveChanged(Component& c, bool active) {
  if (!active) {
    if (c.pointerTarget_ != Component::kSetAsideTarget) return;
    Remove(c);
    c.pointerTarget_ = Component::kDormantTarget;
    return;
  }
  if (c.pointerTarget_ != Component::kDormantTarget) return;
  const bool* target = RaycastTargetOf(c, kinds_.Of(c));
  if (!*target) {
    Watch(c, target);
    return;
  }
  // Switched on while asleep: a new target comes into the scene with its object.
  PointerScene::Changed();
  Count(c);
}

void PointerTargets::CatchUp() {
  for (size_t i = 0; i < setAside_.size();) {
    if (!*setAside_[i].raycastTarget) {
      ++i;
      continue;
    }
    Component& c = *setAside_[i].component;
    Remove(c);  // the last entry moves into slot i
    PointerScene::Changed();
    Count(c);
  }
}

void PointerTargets::SetAside(Component& c) {
  if (c.pointerTarget_ != Component::kCountedTarget) return;
  c.gameObject_->CountPointerTargets(-1);
  if (c.gameObject_->activeInHierarchy())
    Watch(c, RaycastTargetOf(c, kinds_.Of(c)));
  else
    c.pointerTarget_ = Component::kDormantTarget;
}

void PointerTargets::Count(Component& c) {
  c.pointerTarget_ = Component::kCountedTarget;
  c.gameObject_->CountPointerTargets(1);
}

void PointerTargets::Watch(Component& c, const bool* raycastTarget) {
  c.pointerTarget_ = Component::kSetAsideTarget;
  c.setAsideIndex_ = static_cast<uint32_t>(setAside_.size());
  setAside_.push_back({&c, raycastTarget});
}

void PointerTargets::Remove(Component& c) {
  size_t i = c.setAsideIndex_;
  // Removal in constant time: with A, B, C listed, removing A copies C into slot 0, sets its index
  // to 0 and drops the last slot. Order is not kept.
  setAside_[i] = setAside_.back();
  setAside_[i].component->setAsideIndex_ = static_cast<uint32_t>(i);
  setAside_.pop_back();
}
