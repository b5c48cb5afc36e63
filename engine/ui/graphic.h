// The base of drawn interface elements (images, labels): colour, material, and whether the pointer hits it.
#pragma once

#include "engine/render/material.h"
#include "engine/render/renderable.h"

class Button;
class RectTransform;

class Graphic : public Renderable {
 public:
  // Hit by the pointer anywhere in its rectangle (inside a canvas; transparent pixels count too). First,
  // beside `visible`, so the hit test reads a single cache line of the graphic.
  bool raycastTarget = true;
  Color color = Color::white();
  // Null: the default look. Not owned.
  const Material* material = nullptr;

  RectTransform* rectTransform() const;
  bool IsGrey() const { return material && material->grey; }

  // A multiplier set by a button for its pressed and disabled looks. While an enabled button follows it,
  // the button's look is read when asked: buttons are many and their state is in plain fields, so pushing
  // it every frame cost more than reading it for the few graphics drawn.
  Color stateTint() const;
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // Null: the tint set last stays.
  void FollowTint(const Button* button) { tintOwner_ = button; }
  // colour x state tint x group alpha, desaturated under a grey material.
  Color DrawColor(const DrawContext& context) const;

 protected:
  // A graphic always has a rectangle.
  void OnBeforeAwake() override;

 private:
  Color stateTint_ = Color::white();
  const Button* tintOwner_ = nullptr;
};

Color Greyed(Color c);
