// Height fitting of a list's content to its stacked children.
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

void ContentSizeFitter::Fit() {
  RectTransform* rt = RectTransform::Of(gameObject());
  GameObject* parent = gameObject().parent();
  RectTransform* pr = parent ? RectTransform::Of(*parent) : nullptr;
  if (rt) FitIn(pr ? pr->rect() : Rect{});
}

void ContentSizeFitter::FitIn(const Rect& parentRect) {
  if (verticalFit != FitMode::PreferredSize) return;
  RectTransform* rt = RectTransform::Of(gameObject());
  auto* group = GetComponent<VerticalLayoutGroup>();
  if (!rt || !group) return;
  Rect own = rt->RectIn({parentRect.width, parentRect.height});
  float wanted = group->PreferredHeightIn({own.width, own.height});
  // Through the size delta: the stretch part of the height comes from the parent.
  if (own.height != wanted) rt->SetSizeDelta({rt->sizeDelta().x, rt->sizeDelta().y + wanted - own.height});
}
