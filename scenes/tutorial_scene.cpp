// The tutorial overlay above the pop-ups and the templates of every step: where each one highlights, where
// its hand and text box go and which text it shows.
#include "scenes/tutorial_scene.h"

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/main_screen.h"
#include "scenes/scene_kit.h"
#include "ui/tutorial_controller.h"
#include "ui/tutorial_item.h"
#include "ui/ui_controller.h"

namespace TutorialScene {

namespace {

constexpr int kTutorialSortingOrder = 60;  // above the pop-ups (50), below the chapter overlay (70)
const Color kShade{0, 0, 0, 0.62f};
const Color kFrame{1, 0.88f, 0.3f, 1};
const Color kTextBox{0.12f, 0.1f, 0.08f, 0.9f};

constexpr Vector2 kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};
// The quick-buy button in the bottom band: the band is 300 high and the buttons sit 50 below its middle.
constexpr Vector2 kQuickBuyAt{0, 100};
constexpr Vector2 kQuickBuyHole{MainScreen::kQuickBuyWidth + 30, MainScreen::kQuickBuyHeight + 30};

struct StepLayout {
  const char* ID;
  const char* TextTut;
  Vector2 Anchor;  // anchors and pivot of the rectangle, shared by the hand and the text box
  Vector2 At;      // the rectangle's anchored position; steps on a button or the grid move onto it
  Vector2 Size;
  Vector2 PosHand;
  Vector2 PosText;
};

// Steps on the quick-buy button.
StepLayout QuickBuy(const char* id, const char* key) {
  return {id, key, kBottom, kQuickBuyAt, kQuickBuyHole, kQuickBuyAt + Vector2{35, 50}, {0, 430}};
}
// Steps whose rectangle goes onto a button or the grid when they show.
StepLayout Centred(const char* id, const char* key, Vector2 text) {
  return {id, key, kCentre, {0, 0}, {200, 200}, {0, 0}, text};
}

// Four thin bright edges around `rect`, drawn over the shade.
void Edges(GameObject* rect, Vector2 size) {
  const float w = 8;
  const Vector2 places[4][2] = {{{0, size.y / 2 + w / 2}, {size.x + 2 * w, w}},
                                {{0, -size.y / 2 - w / 2}, {size.x + 2 * w, w}},
                                {{-size.x / 2 - w / 2, 0}, {w, size.y}},
                                {{size.x / 2 + w / 2, 0}, {w, size.y}}};
  for (const auto& place : places)
    SceneKit::Picture(rect, "Edge", "", place[0], place[1], kFrame)->raycastTarget = false;
}

void BuildStep(GameObject& root, const StepLayout& layout) {
  RectTransform* rect = root.AddComponent<RectTransform>();
  rect->SetAnchors(layout.Anchor, layout.Anchor);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSize(layout.Size);
  rect->SetAnchoredPosition(layout.At);
  auto* step = root.AddComponent<TutorialItem>();
  step->ID = layout.ID;
  step->TextTut = layout.TextTut;
  step->PosHand = layout.PosHand;
  step->PosText = layout.PosText;
  step->RectTransform = rect;
  // The tappable target fills the rectangle and follows its size.
  RectTransform* target = RectTransform::Create("BtnClick", &root);
  target->SetAnchors({0, 0}, {1, 1});
  target->SetSizeDelta({0, 0});
  target->gameObject().AddComponent<Image>()->color = Color::clear();
  step->BtnClick = target->gameObject().AddComponent<Button>();
  // The plant the discard step is about: a ring one world unit above it.
  RectTransform* extend = RectTransform::Create("TfHoleExtend", &root);
  extend->SetSize({200, 200});
  Edges(&extend->gameObject(), {200, 200});
  extend->gameObject().SetActive(false);
  step->TfHoleExtend = extend;
}

const std::vector<StepLayout>& Layouts() {
  static const std::vector<StepLayout> layouts = {
      QuickBuy("HardTut1", "TUT_HARD_1"),
      QuickBuy("HardTut2", "TUT_HARD_2"),
      Centred("HardTut3", "TUT_HARD_3", {0, 520}),
      Centred("HardTut4", "TUT_HARD_4", {0, 780}),
      Centred("HardTut5", "TUT_HARD_5", {0, 520}),
      QuickBuy("HardTut6", "TUT_HARD_6"),
      QuickBuy("HardTut7", "TUT_HARD_7"),
      Centred("TrashTut", "TUT_TRASH", {0, 520}),
      Centred("AngryTut1", "TUT_ANGRY_1", {0, -470}),
      Centred("AngryTut2", "TUT_ANGRY_2", {0, 700}),
      Centred("FastGenTut1", "TUT_FAST_GEN_1", {0, -470}),
      Centred("FastGenTut2", "TUT_FAST_GEN_2", {0, 700}),
      Centred("DoubleRichTut1", "TUT_DOUBLE_RICH_1", {0, -470}),
      Centred("DoubleRichTut2", "TUT_DOUBLE_RICH_2", {0, 700}),
      Centred("AutoMergeTut1", "TUT_AUTO_MERGE_1", {0, -470}),
      Centred("AutoMergeTut2", "TUT_AUTO_MERGE_2", {0, 700}),
      Centred("LabTut1", "TUT_LAB_1", {0, 420}),
      Centred("LabTut2", "TUT_LAB_2", {0, -760}),
      Centred("LabTut3", "TUT_LAB_3", {0, -760}),
      Centred("LabAutoTut1", "TUT_LAB_AUTO_1", {0, 420}),
      Centred("LabAutoTut2", "TUT_LAB_AUTO_2", {0, -760}),
      Centred("LabAutoTut3", "TUT_LAB_AUTO_3", {0, -760}),
  };
  return layouts;
}

// One template per step, made once for the whole run.
const std::vector<Prefab>& Templates() {
  static const std::vector<Prefab> templates = [] {
    std::vector<Prefab> list;
    for (const StepLayout& layout : Layouts())
      list.emplace_back(layout.ID, [&layout](GameObject& root) { BuildStep(root, layout); });
    return list;
  }();
  return templates;
}

std::vector<const Prefab*> Chain(std::initializer_list<const char*> ids) {
  std::vector<const Prefab*> chain;
  for (const char* id : ids)
    for (const Prefab& prefab : Templates())
      if (prefab.name() == id) chain.push_back(&prefab);
  return chain;
}

RectTransform* Stretched(GameObject* parent, const std::string& name) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

Image* Piece(GameObject* parent, const char* name, Color color) {
  Image* image = SceneKit::Picture(parent, name, "", {0, 0}, {0, 0}, color);
  image->raycastTarget = false;
  return image;
}

}  // namespace

TutorialController* Build(UIController* ui) {
  Canvas* canvas = Canvas::Create("TutorialCanvas", kTutorialSortingOrder);
  auto* tut = canvas->gameObject().AddComponent<TutorialController>();
  GameObject* content = &Stretched(&canvas->gameObject(), "TutContent")->gameObject();
  tut->TutContent = content;
  // Clear: the shade pieces darken, this one only takes the touches it is told to.
  tut->ImgShadow = Stretched(content, "ImgShadow")->gameObject().AddComponent<Image>();
  tut->ImgShadow->color = Color::clear();
  for (int i = 0; i < 4; ++i) tut->ImgShades.push_back(Piece(content, "Shade", kShade));
  for (int i = 0; i < 4; ++i) tut->ImgFrames.push_back(Piece(content, "Frame", kFrame));
  tut->TutHolder = &Stretched(content, "TutHolder")->transform();

  tut->RTText = RectTransform::Create("RTText", content);
  tut->RTText->SetSize({920, 190});
  Image* box = tut->RTText->gameObject().AddComponent<Image>();
  box->color = kTextBox;
  box->cornerRadius = 36;
  box->raycastTarget = false;
  tut->TxtTutText = SceneKit::Label(&tut->RTText->gameObject(), "TxtTutText", "", 46, {0, 0}, {860, 170});
  tut->TxtTutText->wrap = true;

  tut->RTHand = RectTransform::Create("RTHand", content);
  tut->RTHand->SetSize({10, 10});
  SceneKit::Picture(&tut->RTHand->gameObject(), "ImgHand", "hand", {45, -50}, {120, 120})->raycastTarget =
      false;

  tut->BottomBarRestY = ui->RtBottomUI ? ui->RtBottomUI->anchoredPosition().y : 0;
  tut->Tutorials =
      Chain({"HardTut1", "HardTut2", "HardTut3", "HardTut4", "HardTut5", "HardTut6", "HardTut7"});
  tut->TrashTut = Chain({"TrashTut"}).front();
  tut->AngryTuts = Chain({"AngryTut1", "AngryTut2"});
  tut->FastGenTuts = Chain({"FastGenTut1", "FastGenTut2"});
  tut->DoubleRichTuts = Chain({"DoubleRichTut1", "DoubleRichTut2"});
  tut->AutoMergeTuts = Chain({"AutoMergeTut1", "AutoMergeTut2"});
  tut->LabTuts = Chain({"LabTut1", "LabTut2", "LabTut3"});
  tut->LabAutoTuts = Chain({"LabAutoTut1", "LabAutoTut2", "LabAutoTut3"});
  content->SetActive(false);
  return tut;
}

}  // namespace TutorialScene
