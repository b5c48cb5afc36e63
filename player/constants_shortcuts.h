// Engine shortcuts the screens share: play a skeletal animation, switch a skin, show or hide, snap a list.
#pragma once

#include <string_view>

class Component;
class SkeletonAnimation;
class ScrollRect;
class RectTransform;

namespace Constants {
// Clears every track first with `cleartrack`, restores the set-up pose first with `resetslot`, then plays
// `name` on track 0.
void SetAnim(SkeletonAnimation* ske, std::string_view name, bool loop, bool cleartrack, bool resetslot);
void SetSkin(SkeletonAnimation* ske, std::string_view skinName);
void SetActive(Component* component, bool active);
// Scrolls a vertical list so that `target` sits at the top of the view.
void SnapTo(ScrollRect* scrollRect, RectTransform* target);
}  // namespace Constants
