// The base of drawn interface elements (images, labels): colour, material, and whether the pointer hits it.
#pragma once

#include "engine/render/material.h"
#include "engine/render/renderable.h"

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

  // A multiplier set by a button for its pressed and disabled looks.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // colour x state tint x group alpha, desaturated under a grey material.
  Color DrawColor(const DrawContext& context) const;

 protected:
  // A graphic always has a rectangle.
  void OnBeforeAwake() override;

 private:
  Color stateTint_ = Color::white();
};

Color Greyed(Color c);
