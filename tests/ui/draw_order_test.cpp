// What draws over what on the real scene, read from the same walk and keys the renderer sorts by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "art/skeleton_art_layer.h"
#include "battlefield/enemy_controller.h"
#include "battlefield/spawnable_item.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"
#include "ui/ui_controller.h"

namespace {

// Checks which elements cover which in the real scene, by comparing draw keys and world-space
// rectangles. Keys walks the scene as the renderer does and records a key for each renderable
// component; a smaller key is drawn earlier and so lies underneath. Where the question is whether
// things collide rather than which is on top, BoxOf turns a rectangle's corners into a Box and
// Overlaps compares two of them. Layout has to be brought up to date before either is read, which
// is why canvases are updated by force after changes.
struct Box {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: x from 0 to 1
  // and x from 1 to 2 are clear of each other.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class DrawOrderTest : public GameTest {
 protected:
  void Start(GameData gd) {
    SeedRecord(gd);
    StartGame();
    InstallSkeletonArt(*engine);  // the window's figure layer
    ui = UIController::Instance();
    AdvanceReal(1);
  }
  // The key every drawn component is sorted by this frame.
  std::map<const Component*, DrawKey> Keys() {
    // Brings pending layout up to date first, so the walk does not read a stale canvas state.
    Canvas::ForceUpdateCanvases();
    std::map<const Component*, DrawKey> keys;
    SceneWalk walk(*engine, Camera::MainView());
    walk.Run([&](GameObject&, const WalkState& state, uint32_t index) {
      for (const KindedComponent& kc : walk.components())
        if (kc.kinds & kKindRenderable) keys[kc.component] = DrawKey::Of(state, index);
    });
    return keys;
  }
  DrawKey KeyOf(const Component* c) {
    auto keys = Keys();
    auto it = keys.find(c);
    EXPECT_NE(it, keys.end()) << "not drawn";
    // EXPECT does not stop the function, so a component that is not drawn gets a default key here
    // instead of an end iterator being read.
    return it == keys.end() ? DrawKey{} : it->second;
  }
  // Whatever draws the plant's figure: the world's figure layer, or a drawer of its own that took it out.
  DrawKey FigureKey(PlantController* plant) {
    // Figures outside a canvas are drawn together by one layer, so they share that layer's key.
    if (!plant->SkePlant->inCanvas) return KeyOf(engine->FindObjectOfType<SkeletonArtLayer>());
    std::vector<Renderable*> drawers;
    plant->gameObject().GetComponentsInChildren(drawers);
    // The plant's labels and icons are Graphics too; the first renderable that is not one is what
    // draws the figure.
    for (Renderable* r : drawers)
      if (!dynamic_cast<Graphic*>(r)) return KeyOf(r);
    ADD_FAILURE() << "the figure left the world layer but nothing of the plant draws it";
    return {};
  }
  static Box BoxOf(const GameObject& object) {
    auto corners = RectTransform::Of(object)->GetWorldCorners();
    // Starts inside out, so the first corner replaces all four limits.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector3& c : corners)
      b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    return b;
  }
  // Every caption, price and unlock text on the main screen's buttons that shows something.
  std::vector<Text*> ButtonTexts() {
    std::vector<Button*> buttons;
    ui->MainCanvas->gameObject().GetComponentsInChildren(buttons);
    std::vector<Text*> texts;
    for (Button* button : buttons) {
      std::vector<Text*> own;
      button->gameObject().GetComponentsInChildren(own);
      for (Text* t : own)
        if (!t->text.empty()) texts.push_back(t);
    }
    return texts;
  }
  // Pointer input is given in screen positions, while slots have world positions.
  static Vector2 ScreenOf(Vector3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }

  UIController* ui = nullptr;
};

TEST_F(DrawOrderTest, ADraggedPlantDrawsOverSlotsLocksAndPrices) {
  GameData gd = Veteran();
  // Slot 3 gets the plant to drag, slot 4 a neighbour, and slot 5 is the locked target.
  gd.GridPlant[3] = 0;
  gd.GridPlant[4] = 2;
  Start(gd);
  PlantController* plant = Slot(3)->CurrentPlant();
  PlantController* other = Slot(4)->CurrentPlant();
  GridPlantController* locked = Slot(5);
  ASSERT_TRUE(plant && other && locked->Locked);

  const Vector2 from = ScreenOf(Slot(3)->transform().position());
  const Vector2 to = ScreenOf(locked->transform().position());
  Input::PushPointerDown(from);
  Frames(1);
  // The way is covered in four quarters with a frame after each, so the drag is handled as
  // movement. The pointer is still down when the keys are read below.
  for (int i = 1; i <= 4; ++i) {
    Input::PushPointerMove(from + (to - from) * (static_cast<float>(i) / 4));
    Frames(1);
  }
  const DrawKey figure = FigureKey(plant);
  for (const Component* below :
       {static_cast<const Component*>(locked->TxtPrice), static_cast<const Component*>(locked->ImgIcon),
        static_cast<const Component*>(locked->GOLock->GetComponentInChildren<Image>()),
        static_cast<const Component*>(Slot(4)->TxtIndex)})
    EXPECT_TRUE(KeyOf(below) < figure) << below->gameObject().name();
  // Out of their pots the figures' badges show the levels; the labels would only repeat them.
  EXPECT_FALSE(plant->TxtLevel->gameObject().activeInHierarchy());
  EXPECT_FALSE(other->TxtLevel->gameObject().activeInHierarchy());

  Input::PushPointerUp(to);
  AdvanceReal(0.5);
  ASSERT_EQ(Slot(3)->CurrentPlant(), plant) << "a locked slot sends it back";
  EXPECT_FALSE(plant->SkePlant->inCanvas) << "put down, it is one of the world's figures again";
}

TEST_F(DrawOrderTest, ButtonTextsStayOnTheirButtonsAndClearOfEachOther) {
  // A new player sees every lock; a veteran sees the captions instead.
  GameData fresh = Veteran();
  fresh.CurrentStage = 0;
  for (const GameData& gd : {fresh, Veteran()}) {
    SCOPED_TRACE(gd.CurrentStage);
    Start(gd);
    Frames(2);
    std::vector<Text*> labels;
    for (Text* t : ButtonTexts())
      if (t->gameObject().activeInHierarchy()) labels.push_back(t);
    // Guards against a pass with hardly any labels to compare.
    ASSERT_GT(labels.size(), 8u);
    for (size_t i = 0; i < labels.size(); ++i) {
      const std::string name = labels[i]->gameObject().name();
      // Only unlock texts have to lie fully within their parent's rectangle; the other labels just
      // have to keep clear of each other.
      if (name.ends_with("Unlock")) {
        const Box own = BoxOf(labels[i]->gameObject());
        Transform* parent = labels[i]->transform().parent();
        const Box button = BoxOf(parent->gameObject());
        EXPECT_TRUE(own.x0 >= button.x0 && own.x1 <= button.x1 && own.y0 >= button.y0 && own.y1 <= button.y1)
            << name << " sits on its button";
      }
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(BoxOf(labels[i]->gameObject()).Overlaps(BoxOf(labels[j]->gameObject())))
            << name << " and " << labels[j]->gameObject().name();
    }
    // Rebuilds the whole fixture by hand, so the next record starts in a fresh game. The final
    // SetUp is matched by the TearDown the test framework runs.
    TearDown();
    SetUp();
  }
}

TEST_F(DrawOrderTest, TheDroneFliesUnderTheHealthBarsAndOverTheField) {
  Start(Veteran());
  field->SpawnEnemy(EnemyType::Enemy);
  EnemyController* zombie = field->CurrentEnemySpawned.back();
  ui->ShowDrone();
  Frames(2);
  const Image* drone = ui->TfDrone->gameObject().GetComponentInChildren<Image>();
  ASSERT_TRUE(drone);
  EXPECT_TRUE(KeyOf(drone) < KeyOf(zombie->ImgHPProgress));
  // Together with the line before, this fixes the order from bottom to top: slot price, drone,
  // health bar.
  EXPECT_TRUE(KeyOf(Slot(6)->TxtPrice) < KeyOf(drone));
}

TEST_F(DrawOrderTest, FlyingCoinsPassUnderEveryButtonLabel) {
  Start(Veteran());
  ui->AddGold(100, {0, -2, 0}, true, false, {});
  // Gives the coins a few frames to appear; the check that the list is not empty keeps the loop
  // below from passing on nothing.
  Frames(8);
  std::vector<SpawnableItem*> coins = engine->FindObjectsOfType<SpawnableItem>();
  ASSERT_FALSE(coins.empty());
  const std::vector<Text*> labels = ButtonTexts();
  ASSERT_FALSE(labels.empty());
  for (SpawnableItem* coin : coins)
    for (Text* label : labels) EXPECT_TRUE(KeyOf(coin->Img) < KeyOf(label)) << label->gameObject().name();
}

TEST_F(DrawOrderTest, TheHintHandsLeaveButtonLabelsUncovered) {
  Start(Veteran());
  const std::vector<Text*> labels = ButtonTexts();
  auto expectClear = [&](const GameObject& hand) {
    const Box box = BoxOf(hand);
    for (Text* label : labels)
      EXPECT_FALSE(box.Overlaps(BoxOf(label->gameObject()))) << label->gameObject().name();
  };
  ui->GOHandTapQuickBuy->SetActive(true);
  Canvas::ForceUpdateCanvases();
  {
    SCOPED_TRACE("quick-buy hand");
    expectClear(*ui->GOHandTapQuickBuy);
  }
  // A copy, so adding the trash slot leaves the field's own list alone. The hand is shown starting
  // from each of these places.
  std::vector<GridPlantController*> ends = field->GridPlants;
  ends.push_back(field->TrashGridPlant);
  for (GridPlantController* end : ends) {
    SCOPED_TRACE(end->gameObject().name());
    ui->ShowHand(end, Slot(0));
    Canvas::ForceUpdateCanvases();
    // Measures the hand's image rather than the object that moves it, since the image is what
    // would cover a label.
    expectClear(ui->TfHand->gameObject().GetComponentInChildren<Image>()->gameObject());
  }
}

TEST_F(DrawOrderTest, OneZombiesDamageNumbersFanOutInsteadOfStacking) {
  Start(Veteran());
  field->SpawnEnemy(EnemyType::Enemy);
  EnemyController* zombie = field->CurrentEnemySpawned.back();
  // Enough health to survive six hits of 5, so the zombie and its bar last through the test.
  zombie->HP = 1e9;
  auto numbers = [this] {
    std::vector<const Text*> shown;
    for (const Text* t : engine->FindObjectsOfType<Text>())
      if (t->gameObject().name() == "TxtDamage" && t->gameObject().activeInHierarchy()) shown.push_back(t);
    return shown;
  };
  std::vector<Vector2> offsets;  // each number from where its zombie's health bar was when hit
  for (int hit = 0; hit < 6; ++hit) {
    // The numbers already on screen are remembered, so the one this hit adds can be told apart by
    // its pointer.
    const std::vector<const Text*> before = numbers();
    // The zombie keeps walking between hits. Measuring from the bar's position at the hit takes
    // that movement out, leaving the fan-out alone.
    const Vector3 bar = zombie->TfHP->position();
    zombie->DealDamage(5, false);
    for (const Text* t : numbers())
      if (std::find(before.begin(), before.end(), t) == before.end())
        offsets.push_back((t->transform().position() - bar).xy());
    Advance(0.3);
  }
  ASSERT_EQ(offsets.size(), 6u) << "one number per hit 0.3 s apart";
  // The larger of the two distances must exceed 0.3, so numbers may share a row or a column but
  // not both: (0, 0.4) apart passes, (0.2, 0.2) fails.
  for (size_t i = 0; i < offsets.size(); ++i)
    for (size_t j = i + 1; j < offsets.size(); ++j)
      EXPECT_GT(std::max(std::abs(offsets[i].x - offsets[j].x), std::abs(offsets[i].y - offsets[j].y)), 0.3f)
          << i << " and " << j << " share a spot";
}

}  // namespace
