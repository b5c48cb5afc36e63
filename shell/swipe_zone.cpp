// Swipe direction from the angle against the right-pointing unit vector.
#include "shell/swipe_zone.h"

#include "shell/ox_maths.h"

namespace Quorvane::Tools {

void SwipeZone::OnPointerDown(const PointerEventData& data) {
  Press(data.position);
}
void SwipeZone::OnPointerUp(const PointerEventData& data) {
  Release(data.position);
}

void SwipeZone::OnPointerEnter(const PointerEventData& data) {
  // In MouseMode the pointer merely hovering into the zone leaves the start point alone, so a
  // swipe is measured from where the button went down.
  if (!MouseMode) Press(data.position);
}

void SwipeZone::OnPointerExit(const PointerEventData& data) {
  if (!MouseMode) Release(data.position);
}

void SwipeZone::Press(Vector2 position) {
  // Nothing is raised yet: Release measures from this point, and a second press before it replaces
  // the start.
  _firstTouchPosition = position;
}

void SwipeZone::Release(Vector2 position) {
  _destination = position;
  _deltaSwipe = _destination - _firstTouchPosition;
  _length = _deltaSwipe.magnitude();
  // With the default limits a 60 pixel drag is a swipe, 5 pixels is a press, and 30 pixels raises
  // neither.
  if (_length > MinimalSwipeLength) {
    _angle = OxMaths::AngleBetween(_deltaSwipe, Vector2::right());
    // Each range includes its lower bound, so 45 is Up and 135 is Left; below 45 or from 315 it is
    // Right.
    if (_angle >= 45 && _angle < 135)
      _swipeDirection = OxPossibleSwipeDirections::Up;
    else if (_angle >= 135 && _angle < 225)
      _swipeDirection = OxPossibleSwipeDirections::Left;
    else if (_angle >= 225 && _angle < 315)
      _swipeDirection = OxPossibleSwipeDirections::Down;
    else
      _swipeDirection = OxPossibleSwipeDirections::Right;
    OxSwipeEvent swipe{_swipeDirection, _angle, _length, _firstTouchPosition, _destination};
    OxEventManager::TriggerEvent(swipe);
    ZoneSwiped.Invoke(swipe);
  }
  if (_deltaSwipe.magnitude() < MaximumPressLength) ZonePressed.Invoke();
}

}  // namespace Quorvane::Tools
