// The pop-up panels' shared look: palette, panel frame, chunky buttons and the pieces every panel lays out.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/math.h"

class Button;
class GameObject;
class Image;
struct Material;
class RectTransform;
class Text;

namespace PanelKit {
constexpr Color kTitleColor = Color::FromRgb(0x6B3F1D);
constexpr Color kGreen = Color::FromRgb(0x6CC04A);
constexpr Color kOrange = Color::FromRgb(0xF5A43A);
constexpr Color kRed = Color::FromRgb(0xE8553E);
constexpr Color kBlue = Color::FromRgb(0x4AA3E0);
constexpr Color kPurple = Color::FromRgb(0x9A6AD8);
constexpr Color kCard = Color::FromRgb(0xF3DDB3);
constexpr Color kBarBack = Color::FromRgb(0xE2CBA4);

// A bare rectangle under `parent`; Group is the same for holders addressed as objects.
RectTransform* Rect(GameObject* parent, const std::string& name, Vector2 position, Vector2 size);
GameObject* Group(GameObject* parent, const std::string& name, Vector2 position = {}, Vector2 size = {});
// A holder filling its parent.
GameObject* Stretched(GameObject* parent, const std::string& name);
// A flat-colour rounded rectangle; a card is one with the panels' corner and fill.
Image* Rounded(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               float corner);
Image* Card(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color = kCard);
// A picture that lets the pointer through, for icons on buttons and rows.
Image* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
            Vector2 size);
// A label in the panels' title colour unless told.
Text* Caption(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
              Vector2 position, Vector2 size, Color color = kTitleColor);
// The grey look of a button that cannot be pressed.
const Material& GreyMaterial();
// A rounded button that shrinks when pressed, with a centred label.
Button* Chunky(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               const std::string& label, float fontSize = 44);
// The round red "X" in the top right corner of a panel of `size`.
Button* CloseButton(GameObject* panel, Vector2 size);
// The key bar of the win and map panels: its back and the filled "PrgKey" the panel drives.
Image* KeyBar(GameObject* parent, Vector2 position, float width);
// An icon with an amount to its right, about centred on `position`; `row` gets the holder.
Text* AmountRow(GameObject* parent, const std::string& name, const std::string& icon, Vector2 position,
                GameObject** row = nullptr, Color color = kTitleColor);
// A column of amount rows, as on the reward pop-ups: the first at `top`, each next `step` lower.
struct AmountLine {
  const char* name;
  const char* icon;
  GameObject** row;
  Text** text;
};
void AmountRows(GameObject* parent, std::initializer_list<AmountLine> lines, float top, float step,
                Color color = kTitleColor);
// The panel's object under the layer, hidden, with its shadow, edge, frame, title and a real-time animator.
GameObject* PanelShell(GameObject* layer, const std::string& name, Vector2 size, const std::string& title);
}  // namespace PanelKit
