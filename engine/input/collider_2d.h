// Pointer hit areas of world objects: boxes and circles in the object's local units.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

// Shapes are in the object's local space, so they turn and scale with it (a circle under an uneven scale
// becomes an ellipse). A disabled collider, or one with raycastTarget false, is never hit.
class Collider2D : public Component {
 public:
  Vector2 offset;
  bool raycastTarget = true;

  virtual bool ContainsLocal(Vector2 local) const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  bool ContainsLocal(Vector2 p) const override {
    return std::fabs(p.x - offset.x) <= size.x * 0.5f && std::fabs(p.y - offset.y) <= size.y * 0.5f;
  }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  bool ContainsLocal(Vector2 p) const override { return (p - offset).magnitude() <= radius; }
};
