// Pointer events: hit order, delivery and bubbling, clicks, drags and hover beneath a dragged object.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/screen_info.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace {

// Probes hold no reference to the fixture, so they reach its log through this pointer. SetUp aims
// it at log_ and TearDown clears it; while it is null, Note drops the entry.
std::vector<std::string>* g_log = nullptr;
// An entry is the object's name, a space and the event, as in "A enter". The tests compare whole
// strings and their order, so a change of format breaks the expectations.
void Note(const GameObject& o, const std::string& what) {
  if (g_log) g_log->push_back(o.name() + " " + what);
}

struct HoverProbe : Component, IPointerEnterHandler, IPointerExitHandler {
  void OnPointerEnter(const PointerEventData&) override { Note(gameObject(), "enter"); }
  void OnPointerExit(const PointerEventData&) override { Note(gameObject(), "exit"); }
};

// One probe takes all three events, so a complete tap leaves "down", "up", "click" in that order,
// and a cancelled one shows by what is missing.
struct ClickProbe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  void OnPointerDown(const PointerEventData&) override { Note(gameObject(), "down"); }
  void OnPointerUp(const PointerEventData&) override { Note(gameObject(), "up"); }
  void OnPointerClick(const PointerEventData&) override { Note(gameObject(), "click"); }
};

// Follows the pointer in the world while dragged, like a plant lifted off its slot.
struct DragProbe : Component,
                   IPointerDownHandler,
                   IPointerUpHandler,
                   IBeginDragHandler,
                   IDragHandler,
                   IEndDragHandler {
  // Drag steps are counted rather than logged, which keeps the expected logs independent of how
  // many moves a test sends.
  int drags = 0;
  void OnPointerDown(const PointerEventData&) override { Note(gameObject(), "down"); }
  void OnPointerUp(const PointerEventData&) override { Note(gameObject(), "up"); }
  void OnBeginDrag(const PointerEventData&) override { Note(gameObject(), "begin"); }
  // Moving the object to the pointer keeps its own collider under the pointer for the whole drag.
  // That is the hard case for hover: the slots below must be found although something covers them.
  void OnDrag(const PointerEventData& data) override {
    ++drags;
    transform().SetPosition(Camera::MainView().ScreenToWorld({data.position.x, data.position.y, 10}));
  }
  // pointerEnter is null when nothing lies beneath the pointer at the release; the entry then
  // reads "end over nothing".
  void OnEndDrag(const PointerEventData& data) override {
    Note(gameObject(),
         "end over " + (data.pointerEnter ? data.pointerEnter->name() : std::string("nothing")));
  }
};

// Two logs are in play: log_ holds what the probes heard, while the inherited log holds the
// engine's messages.
class InputTest : public EngineTest {
 public:  // the hit-order table builds its scenes through these helpers
  void SetUp() override {
    // The base comes first because it provides the engine that the event system is fetched from.
    EngineTest::SetUp();
    g_log = &log_;
    events = &engine->GetService<EventSystem>();
  }
  void TearDown() override {
    // Cleared before the base shuts down, so a handler that runs during teardown adds nothing to
    // the log.
    g_log = nullptr;
    EngineTest::TearDown();
  }

  // The default view: world (0, 0) at screen (540, 960), 100 screen units per world unit; one canvas
  // unit is one screen unit with the canvas origin at the screen centre.
  static Vector2 Screen(float worldX, float worldY) { return {540 + worldX * 100, 960 + worldY * 100}; }

  // The size is the full extent, not half of it: {1, 1} at x = -2 covers -2.5 to -1.5. The
  // position is set after parenting and is given in world units even under a parent.
  GameObject* Box(const char* name, Vector2 world, Vector2 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(world);
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
  }
  Canvas* MakeCanvas(const char* name, int order = 0) { return Canvas::Create(name, order); }
  // An image centred at `pos` (canvas units) under `parent`.
  Image* Panel(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    // An Image takes the pointer by default, whereas a Text does not until raycastTarget is set;
    // the hit tests below build on that difference.
    return rt->gameObject().AddComponent<Image>();
  }

  // Asks for the hit directly, without queued input or a frame. The canvases are updated first so
  // that panels created or changed a moment ago are tested where they now belong. A null hit
  // becomes "none", so no test object should have that name.
  std::string HitName(Vector2 p) {
    Canvas::ForceUpdateCanvases();
    GameObject* hit = events->Raycast(p);
    return hit ? hit->name() : "none";
  }

  // Not cleared by StartEngine. A test that compares the whole log in a second stage has to clear
  // it first.
  std::vector<std::string> log_;
  // Belongs to the running engine, so a test that calls StartEngine again must fetch it anew
  // before using it.
  EventSystem* events = nullptr;
};

// The slots cover x from -2.5 to -1.5, -0.5 to 0.5 and 1.5 to 2.5. The stops at -1 and 1 therefore
// fall into gaps and produce the exits of A and B, while 0 and 2 produce the entries of B and C.
TEST_F(InputTest, DraggingAcrossThreeSlotsReportsEnterAndExitBeneathTheDraggedObject) {
  for (auto [name, x] : {std::pair{"A", -2.0f}, {"B", 0.0f}, {"C", 2.0f}})
    Box(name, {x, 0}, {1, 1})->AddComponent<HoverProbe>();
  GameObject* plant = GameObject::Create("D");
  // The plant starts on slot A and is created after it. At equal sorting order the later collider
  // wins, so the press goes to D.
  plant->transform().SetPosition(Vector3{-2, 0});
  plant->AddComponent<CircleCollider2D>()->radius = 0.4f;
  auto* drag = plant->AddComponent<DragProbe>();

  Input::PushPointerDown(Screen(-2, 0));
  Frames(1);
  // The first stop is 12 screen units from the press, just past the ten that start a drag, and
  // still over A. This is why "D begin" comes before "A enter", and why all five moves count as
  // drag steps.
  for (float x : {-1.88f, -1.0f, 0.0f, 1.0f, 2.0f}) {
    Input::PushPointerMove(Screen(x, 0));
    Frames(1);
  }
  Input::PushPointerUp(Screen(2, 0));
  Frames(1);

  EXPECT_EQ(log_, (std::vector<std::string>{"D down", "D begin", "A enter", "A exit", "B enter", "B exit",
                                            "C enter", "D up", "D end over C", "C exit"}))
      << "the dragged object covers every slot it crosses, yet the slots see the pointer; after the "
         "release the plant under the pointer is hit again";
  EXPECT_EQ(drag->drags, 5);
  EXPECT_NEAR(plant->transform().position().x, 2.0f, 1e-4f);
}

TEST_F(InputTest, AButtonAboveAWorldColliderTakesTheTapAlone) {
  // The ground reaches 1.5 world units from the centre and the button, 200 canvas units wide, only
  // 1. A tap at x = 1.2 thus meets the ground alone.
  GameObject* ground = Box("Ground", {0, 0}, {3, 3});
  ground->AddComponent<ClickProbe>();
  Canvas* canvas = MakeCanvas("UI");
  auto* button = Panel("Btn", &canvas->gameObject(), {0, 0}, {200, 200})->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Tap(Screen(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log_.empty()) << "the world below the button hears nothing";

  Tap(Screen(1.2f, 0));  // beside the button, still on the ground
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Ground down", "Ground up", "Ground click"}));
}

// A button reacts only if both its own flag and that of the group above it are set. If either is
// off, the tap must arrive at onPressedWhileDisabled instead of onClick, so each row expects one
// call in total.
TEST_F(InputTest, ButtonClickAndPressWhileDisabled) {
  struct Case {
    bool interactable;
    bool groupInteractable;
    int clicks;
    int disabledPresses;
  };
  for (Case c : {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{true, false, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << ", group "
                                    << c.groupInteractable);
    // Each row runs in its own engine, so nothing built for the previous row can take the tap. The
    // event system pointer has to be renewed with it.
    StartEngine();
    events = &engine->GetService<EventSystem>();
    Canvas* canvas = MakeCanvas("UI");
    canvas->gameObject().AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    auto* button =
        Panel("Btn", &canvas->gameObject(), {0, 0}, {200, 100})->gameObject().AddComponent<Button>();
    button->interactable = c.interactable;
    int clicks = 0, disabled = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onPressedWhileDisabled.AddListener([&] { ++disabled; });
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(disabled, c.disabledPresses);
  }
}

TEST_F(InputTest, ButtonShowsItsPressedLookOnlyWhileHeldOverIt) {
  Canvas* canvas = MakeCanvas("UI");
  Image* image = Panel("Btn", &canvas->gameObject(), {0, 0}, {200, 100});
  auto* button = image->gameObject().AddComponent<Button>();
  Frames(1);
  EXPECT_EQ(image->stateTint(), button->normalColor);
  Input::PushPointerDown(Screen(0, 0));
  Frames(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->stateTint(), button->pressedColor);
  // The button ends 100 units from its centre and this point is 300 away. The pointer is still
  // held, so the check shows that leaving the button is enough to drop the pressed look.
  Input::PushPointerMove(Screen(3, 0));  // slid off
  Frames(1);
  EXPECT_FALSE(button->isPressed());
  Input::PushPointerUp(Screen(3, 0));
  // Switched off before the frame that handles the release, so the tint checked below must come
  // from the disabled state and not from the release returning it to normal.
  button->interactable = false;
  Frames(1);
  EXPECT_EQ(image->stateTint(), button->disabledColor);
}

TEST_F(InputTest, DragBeginsOnlyOnceThePointerHasMovedTenCanvasUnits) {
  GameObject* thing = Box("D", {0, 0}, {2, 2});
  thing->AddComponent<DragProbe>();
  Vector2 press = Screen(0, 0);
  Input::PushPointerDown(press);
  Input::PushPointerMove(press + Vector2{6, 7.9f});  // just under 10 units away
  Frames(1);
  EXPECT_FALSE(events->isDragging());
  EXPECT_EQ(log_, (std::vector<std::string>{"D down"}));
  Input::PushPointerMove(press + Vector2{6, 8});  // exactly 10
  Frames(1);
  EXPECT_TRUE(events->isDragging());
  EXPECT_EQ(events->dragged(), thing);
  EXPECT_EQ(log_.back(), "D begin");

  // On a wider screen the threshold scales with the canvas.
  StartEngine();
  // Twice the default width gives two screen units per canvas unit. A move of 15 is then 7.5
  // canvas units, too short, and a move of 20 is exactly 10.
  engine->GetService<ScreenInfo>().size = {2160, 3840};
  events = &engine->GetService<EventSystem>();
  Box("D", {0, 0}, {2, 2})->AddComponent<DragProbe>();
  // Written out because Screen() assumes the default size and would miss the centre of this one.
  Vector2 centre{1080, 1920};
  Input::PushPointerDown(centre);
  Input::PushPointerMove(centre + Vector2{15, 0});
  Frames(1);
  EXPECT_FALSE(events->isDragging());
  Input::PushPointerMove(centre + Vector2{20, 0});
  Frames(1);
  EXPECT_TRUE(events->isDragging());
}

TEST_F(InputTest, ADragCancelsTheClickOfTheButtonItStartedOn) {
  // A button inside a draggable list: the list drags, the button is released and never clicks.
  Canvas* canvas = MakeCanvas("UI");
  // The list handles presses as well as drags, the row presses and clicks only. The press stops at
  // the row, the nearest handler, so there is no "List down"; the search for a drag handler passes
  // the row and ends at the list.
  Image* list = Panel("List", &canvas->gameObject(), {0, 0}, {600, 600});
  list->gameObject().AddComponent<DragProbe>();
  Panel("Row", &list->gameObject(), {0, 0}, {500, 100})->gameObject().AddComponent<ClickProbe>();
  Input::PushPointerDown(Screen(0, 0));
  // Half a world unit is 50 canvas units, well past the drag threshold.
  Input::PushPointerMove(Screen(0, 0.5f));
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Row down", "List begin", "Row up"}))
      << "the row is let go as soon as the list takes the drag";
  Input::PushPointerUp(Screen(0, 0.5f));
  Frames(1);
  EXPECT_EQ(log_.back(), "List end over nothing");
  // Down, begin, up and end make four. The real release gives the row neither a second "up" nor a
  // click, since it was already let go when the drag began.
  EXPECT_EQ(log_.size(), 4u);

  // Moving without any drag handler still clicks.
  log_.clear();
  // Placed 700 units up, clear of the list, and parented to the canvas, so no ancestor handles
  // drags. At 300 units wide it still holds the pointer after the move of 100.
  Panel("Lone", &canvas->gameObject(), {0, 700}, {300, 100})->gameObject().AddComponent<ClickProbe>();
  // All three events are queued before a single frame, which must work through them in order for
  // the log to read down, up, click.
  Input::PushPointerDown(Screen(0, 7));
  Input::PushPointerMove(Screen(1, 7));
  Input::PushPointerUp(Screen(1, 7));
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Lone down", "Lone up", "Lone click"}));
}

TEST_F(InputTest, TopmostHitFollowsDrawingOrderAndItsExceptions) {
  struct Case {
    const char* what;
    // Runs once the row's engine is up. It receives the fixture so that the scene can be built
    // with Box and Panel.
    std::function<void(InputTest&)> build;
    const char* expected;
    // The screen centre, unless a row names another point; the last row does.
    Vector2 point = Screen(0, 0);
  };
  auto canvasAt = [](int order, const char* name = "UI") {
    return &Canvas::Create(name, order)->gameObject();
  };
  std::vector<Case> cases = {
      {"later sibling on top",
       [&](InputTest& t) {
         GameObject* ui = canvasAt(0);
         t.Panel("first", ui, {0, 0}, {100, 100});
         t.Panel("second", ui, {0, 0}, {100, 100});
       },
       "second"},
      {"child over parent",
       [&](InputTest& t) {
         t.Panel("child", &t.Panel("parent", canvasAt(0), {0, 0}, {300, 300})->gameObject(), {0, 0},
                 {100, 100});
       },
       "child"},
      {"higher canvas order wins over later canvas",
       [&](InputTest& t) {
         t.Panel("top", canvasAt(5, "A"), {0, 0}, {100, 100});
         t.Panel("low", canvasAt(1, "B"), {0, 0}, {100, 100});
       },
       "top"},
      {"sorting override lifts a subtree above other canvases",
       [&](InputTest& t) {
         GameObject* raised = &t.Panel("raised", canvasAt(0, "A"), {0, 0}, {100, 100})->gameObject();
         // Without the override the panel would be drawn at its canvas's order 0, under the 5 of
         // B. Its own order of 9 puts it above.
         raised->overrideSorting = true;
         raised->sortingOrder = 9;
         t.Panel("other", canvasAt(5, "B"), {0, 0}, {100, 100});
       },
       "raised"},
      {"raycastTarget false lets the pointer through",
       [&](InputTest& t) {
         GameObject* ui = canvasAt(0);
         t.Panel("below", ui, {0, 0}, {100, 100});
         t.Panel("label", ui, {0, 0}, {100, 100})->raycastTarget = false;
       },
       "below"},
      {"a group that does not block lets the pointer through",
       [&](InputTest& t) {
         GameObject* ui = canvasAt(0);
         t.Panel("below", ui, {0, 0}, {100, 100});
         Image* overlay = t.Panel("overlay", ui, {0, 0}, {300, 300});
         // The group speaks for its whole subtree: "inner" is drawn last and is itself a raycast
         // target, yet the pointer passes through it too.
         overlay->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.Panel("inner", &overlay->gameObject(), {0, 0}, {100, 100});
       },
       "below"},
      {"inactive objects are never hit",
       [&](InputTest& t) {
         GameObject* ui = canvasAt(0);
         t.Panel("below", ui, {0, 0}, {100, 100});
         t.Panel("hidden", ui, {0, 0}, {100, 100})->gameObject().SetActive(false);
       },
       "below"},
      {"a mask hides what lies outside it",
       [&](InputTest& t) {
         GameObject* ui = canvasAt(0);
         t.Panel("below", ui, {0, 0}, {100, 100});
         // The view spans y from 200 to 400. The row's offset of -300 brings it back to the
         // centre, where it is drawn over "below" but lies outside the mask, so it must not be
         // hit.
         Image* view = t.Panel("view", ui, {0, 300}, {200, 200});
         view->raycastTarget = false;
         view->gameObject().AddComponent<RectMask2D>();
         t.Panel("row", &view->gameObject(), {0, -300}, {100, 100});  // scrolled out, over `below`
       },
       "below"},
      {"interface beats any collider",
       [&](InputTest& t) {
         // An order of 100 against a canvas at -5 shows that sorting orders are not compared
         // between the two kinds: the collider loses anyway.
         GameObject* w = t.Box("world", {0, 0}, {1, 1});
         w->overrideSorting = true;
         w->sortingOrder = 100;
         t.Panel("ui", canvasAt(-5), {0, 0}, {100, 100});
       },
       "ui"},
      {"collider with the higher sorting order",
       [&](InputTest& t) {
         // Created first, so by age alone it would lose to "later"; the higher order has to
         // outweigh that.
         GameObject* a = t.Box("raised", {0, 0}, {1, 1});
         a->overrideSorting = true;
         a->sortingOrder = 3;
         t.Box("later", {0, 0}, {1, 1});
       },
       "raised"},
      {"later collider at equal order",
       [&](InputTest& t) {
         t.Box("earlier", {0, 0}, {1, 1});
         t.Box("later", {0, 0}, {1, 1});
       },
       "later"},
      {"opted-out and disabled colliders are skipped",
       [&](InputTest& t) {
         t.Box("earlier", {0, 0}, {1, 1});
         // This box and the next are created after "earlier" and would win if either were tested.
         t.Box("optedOut", {0, 0}, {1, 1})->GetComponent<Collider2D>()->raycastTarget = false;
         t.Box("disabled", {0, 0}, {1, 1})->GetComponent<Collider2D>()->SetEnabled(false);
       },
       "earlier"},
      {"circle outside its radius, box inside its corner",
       [&](InputTest& t) {
         // The box covers -0.05 to 0.45 on both axes and so contains the origin. The circle is
         // newer and its bounding square reaches the origin as well, so only a true distance test
         // lets the box win.
         t.Box("box", {0.2f, 0.2f}, {0.5f, 0.5f});
         GameObject* c = GameObject::Create("circle");
         c->transform().SetPosition(Vector3{0.3f, 0.3f});
         c->AddComponent<CircleCollider2D>()->radius = 0.4f;  // the point is 0.42 away
       },
       "box"},
      {"colliders turn and scale with their object",
       [&](InputTest& t) {
         GameObject* bar = t.Box("bar", {0, 0}, {0.2f, 1});
         bar->transform().SetLocalRotation(90);  // now lying flat: covers x up to 0.5
         // The scale stretches the bar's length from 1 to 2 along its own y axis, which the
         // rotation has laid along x. It now covers x to 1 and y to 0.1, so the point (0.9, 0.05)
         // is inside only if both rotation and scale are applied.
         bar->transform().SetLocalScale({1, 2, 1});
       },
       "bar", Screen(0.9f, 0.05f)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    events = &engine->GetService<EventSystem>();
    c.build(*this);
    EXPECT_EQ(HitName(c.point), c.expected);
  }
}

// Hit tests leave out subtrees with no target, so every way a target can appear must be seen.
TEST_F(InputTest, HitTestsFindTargetsHoweverTheyChangedSinceTheLastOne) {
  struct Case {
    const char* what;
    // Applied between two hit tests. Some changes run further hit tests halfway, so that the
    // search has already seen the tree without the target before it appears.
    std::function<void(GameObject& ui, Image& pic, Text& label)> change;
    const char* expected;
    // Counts the targets below the "UI" canvas only. Something hit in the world or in another
    // canvas can therefore go with a count of 0.
    uint32_t targetsInCanvas;
  };
  std::vector<Case> cases = {
      {"nothing changed", [](GameObject&, Image&, Text&) {}, "Pic", 1},
      {"a label asked to take the pointer",
       [](GameObject&, Image&, Text& label) { label.raycastTarget = true; }, "Label", 2},
      {"a label asked to take the pointer while its holder was hidden",
       [this](GameObject&, Image&, Text& label) {
         GameObject& holder = label.transform().parent()->gameObject();
         holder.SetActive(false);
         // Hiding the holder takes Pic away along with the label, hence "none". The label then
         // becomes a target while the whole subtree is hidden, and showing the holder must bring
         // both back.
         EXPECT_EQ(HitName(Screen(0, 0)), "none");
         label.raycastTarget = true;
         holder.SetActive(true);
       },
       "Label", 2},
      {"a hidden label asked to take the pointer, hit-tested, then shown",
       [this](GameObject&, Image&, Text& label) {
         label.gameObject().SetActive(false);
         label.raycastTarget = true;
         // The hidden label already asks for the pointer but must not be hit. Activating it
         // afterwards has to be enough to make it count.
         EXPECT_EQ(HitName(Screen(0, 0)), "Pic");
         label.gameObject().SetActive(true);
       },
       "Label", 2},
      {"a label added to a hidden holder, asked to take the pointer once shown",
       [this](GameObject&, Image&, Text& label) {
         GameObject& holder = label.transform().parent()->gameObject();
         holder.SetActive(false);
         // Created last under the holder, so it lies above both Pic and Label once it becomes a
         // target. Until then the pointer goes through it to Pic.
         RectTransform* late = RectTransform::Create("Late", &holder);
         late->SetSizeDelta({100, 100});
         Text* text = late->gameObject().AddComponent<Text>();
         holder.SetActive(true);
         EXPECT_EQ(HitName(Screen(0, 0)), "Pic");
         text->raycastTarget = true;
       },
       "Late", 2},
      {"an image switched off, hit-tested, and on again",
       [this](GameObject&, Image& pic, Text&) {
         pic.raycastTarget = false;
         EXPECT_EQ(HitName(Screen(0, 0)), "none");
         pic.raycastTarget = true;
       },
       "Pic", 1},
      {"a collider switched off and on again in the world",
       [this](GameObject&, Image& pic, Text&) {
         // Any interface target would win over the collider, so Pic is removed first, with a frame
         // for the destruction to take effect.
         GameObject::Destroy(&pic.gameObject());
         Frames(1);
         auto* ground = Box("Ground", {0, 0}, {1, 1})->GetComponent<BoxCollider2D>();
         ground->raycastTarget = false;
         EXPECT_EQ(HitName(Screen(0, 0)), "none");
         ground->raycastTarget = true;
       },
       "Ground", 0},
      {"an image added later",
       [this](GameObject& ui, Image&, Text&) {
         // Child 0 of the canvas is the holder, so the new image becomes a sibling drawn above
         // Pic.
         Panel("Late", &ui.transform().GetChild(0)->gameObject(), {0, 0}, {100, 100});
       },
       "Late", 2},
      {"an image moved out of the canvas",
       [](GameObject&, Image& pic, Text&) { pic.transform().SetParent(nullptr); }, "none", 0},
      {"an image moved into another canvas",
       [this](GameObject&, Image& pic, Text&) {
         // Pic is still hit, now through the other canvas, while the count of the canvas it left
         // has to drop to 0.
         pic.transform().SetParent(&MakeCanvas("Other", 1)->transform(), false);
       },
       "Pic", 0},
      {"a destroyed image",
       [this](GameObject&, Image& pic, Text&) {
         GameObject::Destroy(&pic.gameObject());
         Frames(1);
       },
       "none", 0},
      {"a destroyed image component",
       [this](GameObject&, Image& pic, Text&) {
         // Passes the component, not its object: the object stays in the tree but must no longer
         // count as a target.
         GameObject::Destroy(&pic);
         Frames(1);
       },
       "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    events = &engine->GetService<EventSystem>();
    // UI > Holder > {Pic, Label}: the label lies on top of the picture but lets the pointer through.
    GameObject& ui = MakeCanvas("UI")->gameObject();
    GameObject& holder = RectTransform::Create("Holder", &ui)->gameObject();
    Image* pic = Panel("Pic", &holder, {0, 0}, {100, 100});
    RectTransform* labelRect = RectTransform::Create("Label", &holder);
    labelRect->SetSizeDelta({100, 100});
    Text* label = labelRect->gameObject().AddComponent<Text>();
    // Confirms the starting point and also makes the search look at the tree once, so that the
    // change below has to be noticed rather than found on a first visit.
    ASSERT_EQ(HitName(Screen(0, 0)), "Pic");
    c.change(ui, *pic, *label);
    EXPECT_EQ(HitName(Screen(0, 0)), c.expected);
    EXPECT_EQ(ui.pointerTargetsInTree(), c.targetsInCanvas);
  }
}

TEST_F(InputTest, EventsBubbleToTheNearestActiveHandler) {
  Canvas* canvas = MakeCanvas("UI");
  Image* card = Panel("Card", &canvas->gameObject(), {0, 0}, {400, 400});
  card->gameObject().AddComponent<ClickProbe>();
  Image* icon = Panel("Icon", &card->gameObject(), {0, 0}, {100, 100});
  auto* iconProbe = icon->gameObject().AddComponent<ClickProbe>();
  // Switches off the handler alone. The icon's image can still be hit, so events pass through the
  // icon on their way up.
  iconProbe->SetEnabled(false);
  Panel("Badge", &icon->gameObject(), {0, 0}, {50, 50});

  Tap(Screen(0, 0));
  EXPECT_EQ(log_, (std::vector<std::string>{"Card down", "Card up", "Card click"}))
      << "the badge and the icon's disabled handler pass the events up";

  log_.clear();
  iconProbe->SetEnabled(true);
  Tap(Screen(0, 0));
  // The card is missing from this log: an event stops at the first enabled handler and does not go
  // on to the parents.
  EXPECT_EQ(log_, (std::vector<std::string>{"Icon down", "Icon up", "Icon click"}));
}

TEST_F(InputTest, HoverFollowsObjectsMovingUnderAHeldPointer) {
  GameObject* zombie = Box("Z", {5, 0}, {1, 1});
  zombie->AddComponent<HoverProbe>();
  Input::PushPointerDown(Screen(0, 0));
  Frames(1);
  // No pointer event is sent here. The object comes to the pointer, and the enter is reported
  // because a held pointer is tested again in each frame.
  zombie->transform().SetPosition(Vector3{0, 0});
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Z enter"}));
  Input::PushPointerUp(Screen(0, 0));
  Frames(1);
  zombie->transform().SetPosition(Vector3{5, 0});
  Frames(1);
  EXPECT_EQ(log_.size(), 1u) << "a released pointer is not tested until it moves";
  // The zombie is long gone from under the pointer, but it still counts as hovered. Leaving ends
  // that, so the missing exit arrives now.
  Input::PushPointerLeave();
  Frames(1);
  EXPECT_EQ(log_.back(), "Z exit");
}

TEST_F(InputTest, ObjectsThatVanishMidGestureAreLeftAlone) {
  GameObject* button = Box("Btn", {0, 0}, {1, 1});
  button->AddComponent<ClickProbe>();
  Input::PushPointerDown(Screen(0, 0));
  Frames(1);
  // The press has been delivered and the object disappears before the release, so the log must
  // stay at that one entry.
  button->SetActive(false);
  Tap(Screen(0, 0));
  EXPECT_EQ(log_, (std::vector<std::string>{"Btn down"})) << "no release or click for a hidden object";

  log_.clear();
  GameObject* plant = Box("D", {2, 0}, {1, 1});
  plant->AddComponent<DragProbe>();
  Input::PushPointerDown(Screen(2, 0));
  // One world unit is 100 screen units, so the drag has begun before the object is destroyed.
  Input::PushPointerMove(Screen(2, 1));
  Frames(1);
  GameObject::Destroy(plant);
  Frames(1);
  Input::PushPointerMove(Screen(2, 2));
  // The gesture plays on without its object: the move, the release and the end of the drag must
  // reach no one, and the drag must still be over afterwards.
  Input::PushPointerUp(Screen(2, 2));
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"D down", "D begin"}));
  EXPECT_FALSE(events->isDragging());
}

TEST_F(InputTest, AThrowingHandlerIsLoggedAndTheGestureGoesOn) {
  struct Thrower : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("broken"); }
  };
  GameObject* o = Box("Bad", {0, 0}, {1, 1});
  // Added before the probe on the same object. The probe's "down" shows that an exception in one
  // component does not keep the event from the next one.
  o->AddComponent<Thrower>();
  o->AddComponent<ClickProbe>();
  Tap(Screen(0, 0));
  // The message names the handler, the component type, the object and the exception's text; the
  // test relies on that exact wording.
  EXPECT_TRUE(log.ContainsError("OnPointerDown of Thrower on Bad threw: broken"));
  EXPECT_EQ(log_, (std::vector<std::string>{"Bad down", "Bad up", "Bad click"}));
}

TEST_F(InputTest, PolledPointerStateFollowsTheFrames) {
  Input::PushPointerDown({100, 200});
  Frames(1);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::pointerPosition(), (Vector2{100, 200}));
  // A frame without input separates the two states: GetPointerDown holds for the frame of the
  // press alone, whereas GetPointer lasts until the release.
  Frames(1);
  EXPECT_FALSE(Input::GetPointerDown());
  Input::PushPointerUp({100, 200});
  Frames(1);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
}

}  // namespace
