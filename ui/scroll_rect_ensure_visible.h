// Centres an item of a sideways list: at once, or gliding there on real time.
#pragma once

#include "engine/routine.h"
#include "shell/core_behaviour.h"

class RectTransform;
class ScrollRect;

class ScrollRectEnsureVisible : public CoreBehaviour {
 public:
  float speed = 10;  // share of the way covered per second, eased
  ScrollRect* scrollRect = nullptr;
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;

  // Glides until `item` is centred; an earlier glide stops.
  void ScrollToItem(RectTransform* item);
  void CenterOnItem(RectTransform* item);
  // Between the item's centre and the visible area's, in the viewport's units.
  float GetDistanceToCenter(RectTransform* item) const;
  bool Scrolling() const { return CScroll.IsRunning(); }

 private:
  // The content position that centres `item`.
  float CentredX(RectTransform* item) const;
  Routine IScrollTo(float x);
  RoutineHandle CScroll;
};
