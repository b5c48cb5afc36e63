// Anchor layout of interface rectangles and the bookkeeping that keeps it and the Transform in step.
#include "engine/ui/rect_transform.h"

#include <typeinfo>

#include "engine/render/affine.h"

// Keeps two records of one place in step: anchors with an anchored position, and the Transform's
// local position. The last position written is remembered, so a Transform that differs from it was
// moved from outside, and a resync turns that move into a new anchored position. Anchor and pivot
// setters therefore resync first, change their field, then write the position again. Changes of
// shape are reported to the pointer scene only when the tree holds pointer targets.
void RectTransform::NoteChange(bool differs) const {
  if (differs && gameObject().pointerTargetsInTree()) PointerScene::Changed();
}

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
  return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const GameObject& object) {
  // The class is final, so an exact type test finds it without a full dynamic cast.
  for (auto& c : object.components()) {
    Component& component = *c;
    if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(&component);
  }
  return nullptr;
}

Rect RectTransform::ParentRect() const {
  GameObject* p = gameObject().parent();
  RectTransform* pr = p ? Of(*p) : nullptr;
  return pr ? pr->rect() : Rect{};
}

Vector2 RectTransform::size() const {
  // Point anchors take nothing from the parent's size: no walk up the tree.
  if (anchorMin_ == anchorMax_) return sizeDelta_;
  GameObject* p = gameObject().parent();
  RectTransform* pr = p ? Of(*p) : nullptr;
  Vector2 parentSize = pr ? pr->size() : Vector2{};
  // Anchors 0 to 1 in a parent 400 wide with a delta of -20 give a width of 380.
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
  Vector2 s{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  // Local coordinates start at the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  // The pivot picks the point between the anchors: with anchors 0 to 1, pivot 0.25 and a parent
  // from -200 to 200, the reference is -100.
  Vector2 a{Mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
            Mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::SyncIn(const Rect& parentRect) {
  // Same parent rectangle as last time: the Transform already holds the right place, and an outside
  // move is taken up by the next full sync.
  if (synced_ && parentRect == syncedIn_) return;
  Resync(parentRect);
}

void RectTransform::Resync(const Rect& parentRect) {
  Vector3 local = transform().localPosition();
  // The first sync also takes the Transform's place as it stands, so a new rectangle does not
  // jump.
  if (!synced_ || local.xy() != written_) anchoredPosition_ = local.xy() - AnchorReference(parentRect);
  synced_ = true;
  WritePosition(parentRect);
}

void RectTransform::WritePosition(const Rect& parentRect) {
  syncedIn_ = parentRect;
  Vector2 want = AnchorReference(parentRect) + anchoredPosition_;
  Vector3 local = transform().localPosition();
  if (local.x != want.x || local.y != want.y) transform().SetLocalPosition({want.x, want.y, local.z});
  // Set even when the Transform needed no write, or the next resync would mistake its place for an
  // outside move.
  written_ = want;
}

void RectTransform::PlaceIn(const Rect& parentRect, Vector2 anchor, Vector2 sizeDelta, Vector2 position) {
  SyncIn(parentRect);
  // SyncIn returns early for an unchanged parent rectangle and misses an outside move; without
  // this test the shortcut below would leave the object where it was moved.
  bool moved = transform().localPosition().xy() != written_;
  if (!moved && anchorMin_ == anchor && anchorMax_ == anchor && sizeDelta_ == sizeDelta &&
      anchoredPosition_ == position)
    return;
  // Must come before the assignments, as it compares with the old values.
  NoteChange(anchorMin_ != anchor || anchorMax_ != anchor || sizeDelta_ != sizeDelta);
  anchorMin_ = anchorMax_ = anchor;
  sizeDelta_ = sizeDelta;
  anchoredPosition_ = position;
  WritePosition(parentRect);
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Marked synced without a resync: the new position replaces any outside move instead of
  // absorbing it.
  synced_ = true;
  anchoredPosition_ = v;
  WritePosition(ParentRect());
}

void RectTransform::SetAnchorMin(Vector2 v) {
  SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
  SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Rect pr = ParentRect();
  // An outside move has to be measured against the old anchors, before they change.
  Resync(pr);
  NoteChange(anchorMin_ != min || anchorMax_ != max);
  anchorMin_ = min;
  anchorMax_ = max;
  WritePosition(pr);
}

void RectTransform::SetPivot(Vector2 v) {
  Rect pr = ParentRect();
  Resync(pr);
  NoteChange(pivot_ != v);
  pivot_ = v;
  // With the anchors apart, the pivot shifts the reference point, so the position is written
  // again.
  WritePosition(pr);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();  // the pivot's reference point does not depend on this rectangle's own size
  NoteChange(sizeDelta_ != v);
  sizeDelta_ = v;
}

void RectTransform::SetSize(Vector2 wanted) {
  Vector2 now = size();
  // Only the delta changes, the parent's share stays: from 380 with a delta of -20, asking for 400
  // gives a delta of 0.
  SetSizeDelta(sizeDelta_ + (wanted - now));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  Sync();
  Rect r = rect();
  Affine2D m = Affine2D::World(transform());
  float z = transform().position().z;
  auto at = [&](float x, float y) {
    Vector2 p = m.Apply({x, y});
    return Vector3{p.x, p.y, z};
  };
  // Around the outline from the low x, low y corner, going up the y side first; all four share the
  // object's own z.
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}
