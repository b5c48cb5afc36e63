// An interface image: a sprite (or a flat colour), optionally filled part-way for bars and timers.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // texture id; empty draws a flat colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: where the sweep starts,
  // 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0;  // canvas units; rounds the flat-colour look

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Sizes the rectangle to the sprite's registered size (SpriteTable); an unknown sprite is logged and
  // changes nothing.
  void SetNativeSize();
  void SetNativeSize(Vector2 size);

  void Draw(Renderer& renderer, const DrawContext& context) override;

  // The filled part in local units: the trimmed rectangle and its texture part (linear fills), or the
  // outline of the revealed area (radial fill; empty when nothing shows).
  static Rect LinearFill(const Rect& rect, FillMethod method, int origin, float amount, Rect* uv);
  static std::vector<Vector2> RadialFill(const Rect& rect, int origin, bool clockwise, float amount);

 private:
  float fillAmount_ = 1;
};
