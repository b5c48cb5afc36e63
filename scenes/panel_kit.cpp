// The pop-up panels' shared builders.
#include "scenes/panel_kit.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scene_kit.h"
#include "ui/scale_button.h"

namespace PanelKit {

namespace {
constexpr float kPanelCorner = 32;
constexpr float kButtonCorner = 24;
constexpr float kCardCorner = 24;
constexpr Color kShadow{0.16f, 0.1f, 0.05f, 0.28f};
constexpr Color kPanelFill = Color::FromRgb(0xFFF4DC);
constexpr Color kPanelEdge = Color::FromRgb(0x8A5A2B);
}  // namespace

RectTransform* Rect(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

GameObject* Group(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
  return &Rect(parent, name, position, size)->gameObject();
}

GameObject* Stretched(GameObject* parent, const std::string& name) {
  RectTransform* rect = RectTransform::Create(name, parent);
  // Anchors on two opposite corners of the parent with a zero size delta make the rect take the
  // parent's size and follow it when the canvas changes, so no size is passed in.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  return &rect->gameObject();
}

Image* Rounded(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               float corner) {
  Image* image = SceneKit::Picture(parent, name, "", position, size, color);
  image->cornerRadius = corner;
  return image;
}

Image* Card(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
  return Rounded(parent, name, position, size, color, kCardCorner);
}

Image* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
            Vector2 size) {
  Image* image = SceneKit::Picture(parent, name, sprite, position, size);
  image->raycastTarget = false;
  return image;
}

Text* Caption(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
              Vector2 position, Vector2 size, Color color) {
  return SceneKit::Label(parent, name, text, fontSize, position, size, color);
}

const Material& GreyMaterial() {
  // Built on the first call and shared from then on. Chunky stores its address in each
  // ScaleButton, so it has to be a static: a local would leave those pointers dangling.
  static const Material grey{"MtGrey", true};
  return grey;
}

Button* Chunky(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               const std::string& label, float fontSize) {
  Button* button = SceneKit::PushButton(parent, name, "", position, size, color);
  button->GetComponent<Image>()->cornerRadius = kButtonCorner;
  button->gameObject().AddComponent<ScaleButton>()->MtGrey = &GreyMaterial();
  // The label box is as large as the button and sits at its centre, so the text stays centred for
  // whatever size the caller picks.
  SceneKit::Label(&button->gameObject(), "Label", label, fontSize, {0, 0}, size);
  return button;
}

Button* CloseButton(GameObject* panel, Vector2 size) {
  // The centre lies 30 units in from the corner and the button is 100 wide, so it overhangs the
  // panel by 20 on both sides: on a 900 x 1000 panel it sits at (420, 470) and reaches (470, 520).
  Button* button = Chunky(panel, "BtnClose", {size.x / 2 - 30, size.y / 2 - 30}, {100, 100}, kRed, "X", 56);
  // Half of the 100 unit side gives a circle. This has to come after Chunky, which sets its own
  // smaller corner.
  button->GetComponent<Image>()->cornerRadius = 50;
  return button;
}

Image* KeyBar(GameObject* parent, Vector2 position, float width) {
  Rounded(parent, "KeyBarBack", position, {width, 44}, kBarBack, 22);
  Image* bar = Rounded(parent, "PrgKey", position, {width, 44}, Color::FromRgb(0xF2C230), 22);
  // Filled lets the panel show part of the bar without resizing it, so the back and the fill can
  // share one position and size.
  bar->type = Image::Type::Filled;
  return bar;
}

Text* AmountRow(GameObject* parent, const std::string& name, const std::string& icon, Vector2 position,
                GameObject** row, Color color) {
  GameObject* holder = Group(parent, name, position, {600, 110});
  Icon(holder, "Icon", icon, {-140, 0}, {96, 96});
  Text* text = Caption(holder, "Txt", "", 80, {90, 0}, {380, 110}, color);
  // Left-aligned text keeps the number beside the icon however long it gets: the box starts at 90
  // - 190 = -100, and the icon ends at -140 + 48 = -92.
  text->alignment = TextAnchor::MiddleLeft;
  if (row) *row = holder;
  return text;
}

void AmountRows(GameObject* parent, std::initializer_list<AmountLine> lines, float top, float step,
                Color color) {
  float y = top;
  // Each `text` pointer is written without a check and must be set, while `row` may be null. A
  // positive `step` moves down, since y grows upwards.
  for (const AmountLine& line : lines) {
    *line.text = AmountRow(parent, line.name, line.icon, {0, y}, line.row, color);
    y -= step;
  }
}

GameObject* PanelShell(GameObject* layer, const std::string& name, Vector2 size, const std::string& title) {
  RectTransform* rect = RectTransform::Create(name, layer);
  rect->SetSize(size);
  GameObject* panel = &rect->gameObject();
  Rounded(panel, "Shadow", {0, -18}, size, kShadow, kPanelCorner)->raycastTarget = false;
  // 16 units larger in all means a border of 8 on each side, and the corner grows by the same 8 to
  // keep both curves parallel.
  Rounded(panel, "Edge", {0, 0}, size + Vector2{16, 16}, kPanelEdge, kPanelCorner + 8);
  Rounded(panel, "Frame", {0, 0}, size, kPanelFill, kPanelCorner);
  // The box ends 80 units short of each side, which is where the close button begins (30 + 50 from
  // the right edge), so a long title does not run under it.
  SceneKit::Label(panel, "TxtTitle", title, 64, {0, size.y / 2 - 90}, {size.x - 160, 90}, kTitleColor);
  auto* anim = panel->AddComponent<Animator>();
  anim->AddState("Panel Popup", 0.3f, false);
  anim->AddState("Panel Popdown", 0.3f, false);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;  // the game is paused while it plays
  panel->SetActive(false);
  return panel;
}

}  // namespace PanelKit
