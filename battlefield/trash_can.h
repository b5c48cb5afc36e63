// The trash can beside the grid: comes out while a plant is dragged and takes the plant dropped on it.
#pragma once

#include <string>

#include "engine/pointer_events.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class Collider2D;
class SkeletonAnimation;

class TrashCan : public SingletonCore<TrashCan>,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerClickHandler {
 public:
  SkeletonAnimation* SkeTrash = nullptr;
  Collider2D* Col = nullptr;  // the drop area, on only while the can is out
  bool isTouching = false;    // a plant is being dragged
  bool isEnable = false;      // the can is out
  TweenHandle TDeactive;      // pending hide after "end"

  void TurnOnTrash();
  void TurnOffTrash();
  void PlayDone();

  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void Start() override;
  // Brings the can out under a plant dragged for 0.2 s of game time.
  void Update() override;

 private:
  void OnAnimationComplete(const std::string& animation);
};
