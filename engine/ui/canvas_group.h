// A transparency group: alpha multiplied down its subtree, and switches for interaction and hits.
#pragma once

#include "engine/component.h"

class CanvasGroup : public Component {
 public:
  bool interactable = true;    // false: buttons below do not click
  bool blocksRaycasts = true;  // false: nothing below can be hit by the pointer

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0..1

  // The combined effect of the enabled groups on `object` and above it.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  // Groups are rare: while none exists the walks above skip their parent search.
  void Awake() override;
  void OnDestroy() override;

 private:
  float alpha_ = 1;
};
