// A transparency group: alpha multiplied down its subtree, and switches for interaction and hits.
#pragma once

#include "engine/component.h"

class CanvasGroup : public Component {
 public:
  bool interactable = true;    // false: buttons below do not click
  bool blocksRaycasts = true;  // false: nothing below can be hit by the pointer

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0..1

  // The combined effect of the enabled groups on `object` and above it. Groups are rare and these are asked
  // by every button each frame and by hit tests: while none exists they answer without a parent search.
  static float AlphaAt(const GameObject& object) { return live_ > 0 ? AlphaAbove(object) : 1.0f; }
  static bool InteractableAt(const GameObject& object) { return live_ == 0 || InteractableAbove(object); }
  static bool BlocksRaycastsAt(const GameObject& object) { return live_ == 0 || BlocksRaycastsAbove(object); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static float AlphaAbove(const GameObject& object);
  static bool InteractableAbove(const GameObject& object);
  static bool BlocksRaycastsAbove(const GameObject& object);

  // Groups woken in this engine context and not destroyed; a new context starts from none.
  static inline int live_ = 0;
  static const bool kCountReset;

  float alpha_ = 1;
};
