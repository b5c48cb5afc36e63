// The full-screen loading overlay: a turning spinner and "Loading" with a growing row of dots.
#pragma once

#include "engine/component.h"

class RectTransform;
class Text;
class Transform;

class LoadingController : public Component {
 public:
  RectTransform* Rect = nullptr;
  Text* Txt = nullptr;
  Transform* TfImgLoad = nullptr;
  float RotateSpeed = 2000;  // degrees per second of game time
  float time = 0;            // the label's clock, seconds; restarts only by its own two-second cycle

  // Stretches the overlay over the whole screen at scale 1 and hides it.
  void Init();
  void OnEnable() override;  // the first frame shown already reads "Loading"
  void Update() override;

 private:
  void ShowLabel();
};
