// A screen area that recognises swipes (raised on the event bus and ZoneSwiped) and short presses.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer_events.h"
#include "shell/ox_event_manager.h"

namespace Quorvane::Tools {

class SwipeZone : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerEnterHandler,
                  public IPointerExitHandler {
 public:
  float MinimalSwipeLength = 50;  // screen pixels
  float MaximumPressLength = 10;
  Event<const OxSwipeEvent&> ZoneSwiped;
  Event<> ZonePressed;
  bool MouseMode = false;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  // Without MouseMode a finger sliding in counts as a press and sliding out as a release.
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 private:
  void Press(Vector2 position);
  void Release(Vector2 position);

  Vector2 _firstTouchPosition;
  float _angle = 0;
  float _length = 0;
  Vector2 _destination;
  Vector2 _deltaSwipe;
  OxPossibleSwipeDirections _swipeDirection = OxPossibleSwipeDirections::Up;
};

}  // namespace Quorvane::Tools
