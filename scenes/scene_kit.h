// Small builders the scene and prefab builders share: world-space canvases, labels, images and buttons.
#pragma once

#include <string>

#include "engine/math.h"

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

namespace SceneKit {
// Canvas units per world unit on the battlefield's world-space canvases.
inline constexpr float kCanvasUnitsPerWorldUnit = 100;

// A world-space canvas under `parent`, `size` in world units, centred on it.
Canvas* WorldCanvas(GameObject* parent, const std::string& name, Vector2 size, int sortingOrder = 0);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
            Vector2 position, Vector2 size, Color color = Color::white());
Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
               Vector2 size, Color color = Color::white());
// An image that reacts to the pointer, with a Button on it.
Button* PushButton(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
                   Vector2 size, Color color = Color::white());
}  // namespace SceneKit
