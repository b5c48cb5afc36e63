// The shared widget builders.
#include "scenes/scene_kit.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace SceneKit {

namespace {
// Creates the basic widgets that the scene and panel builders are made of. Place makes a named
// rect under a parent; Label and Picture add their component to such a rect, and PushButton puts a
// Button on a Picture. WorldCanvas sets up its own rect, as it also needs scaling. Each returns
// the new component, so the caller can adjust it further.
RectTransform* Place(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetAnchoredPosition(position);
  rect->SetSize(size);
  return rect;
}
}  // namespace

Canvas* WorldCanvas(GameObject* parent, const std::string& name, Vector2 size, int sortingOrder) {
  RectTransform* rect = RectTransform::Create(name, parent);
  // The size is multiplied and the scale divided by the same constant. A 2 by 1 canvas gets 200 by
  // 100 units at scale 0.01 and still covers 2 by 1 in the world.
  rect->SetSize(size * kCanvasUnitsPerWorldUnit);
  float scale = 1 / kCanvasUnitsPerWorldUnit;
  rect->transform().SetLocalScale({scale, scale, 1});
  rect->transform().SetLocalPosition({0, 0, 0});
  Canvas* canvas = rect->gameObject().AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
            Vector2 position, Vector2 size, Color color) {
  Text* label = Place(parent, name, position, size)->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  // Labels start bold; a caller wanting otherwise changes the returned text.
  label->bold = true;
  return label;
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
               Vector2 size, Color color) {
  Image* image = Place(parent, name, position, size)->gameObject().AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Button* PushButton(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
                   Vector2 size, Color color) {
  // Image and Button share one object, so callers can fetch the picture from the button, as the
  // map list does.
  Image* image = Picture(parent, name, sprite, position, size, color);
  return image->gameObject().AddComponent<Button>();
}

}  // namespace SceneKit
