// The kept target list must give exactly what the full walk gives, however the scene changed in between.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/support/engine_fixture.h"

namespace {

class HitIndexTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events = &engine->GetService<EventSystem>();
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int Pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); }
  bool Coin() { return Pick(2) == 0; }
  template <class T>
  T* Any(std::vector<T*>& list) {
    return list[static_cast<size_t>(Pick(list.size()))];
  }

  RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                          bool image) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    if (image) images.push_back(rt->gameObject().AddComponent<Image>());
    objects.push_back(&rt->gameObject());
    return rt;
  }

  // Two canvases of panels (one in a group, one nested canvas), a masked scroll list whose content a
  // fitter and a layout group size (some rows without an image), and world colliders, some turned and
  // scaled under a parent; a camera to move.
  void Build() {
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    for (int k = 0; k < 2; ++k) {
      Canvas* canvas = Canvas::Create("Canvas" + std::to_string(k), k);
      canvases.push_back(canvas);
      objects.push_back(&canvas->gameObject());
      for (int p = 0; p < 3; ++p) {
        RectTransform* panel =
            MakeRect("Panel" + std::to_string(k) + std::to_string(p), &canvas->gameObject(),
                     {Uniform(-300, 300), Uniform(-600, 600)}, {400, 500}, Coin());
        if (p == 1) groups.push_back(panel->gameObject().AddComponent<CanvasGroup>());
        if (p == 2) canvases.push_back(panel->gameObject().AddComponent<Canvas>());
        for (int r = 0; r < 4; ++r)
          MakeRect("Item" + std::to_string(k) + std::to_string(p) + std::to_string(r), &panel->gameObject(),
                   {Uniform(-150, 150), Uniform(-200, 200)}, {Uniform(40, 200), Uniform(40, 200)}, true);
      }
    }
    RectTransform* view = MakeRect("View", &canvases[0]->gameObject(), {0, -200}, {500, 600}, true);
    view->gameObject().AddComponent<RectMask2D>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", &view->gameObject(), {0, 0}, {500, 0}, false);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 10;
    content->gameObject().AddComponent<ContentSizeFitter>();
    scroll->content = content;
    for (int r = 0; r < 12; ++r)
      rows.push_back(
          MakeRect("Row" + std::to_string(r), &content->gameObject(), {0, 0}, {480, 90}, r % 3 != 0));
    GameObject* field = GameObject::Create("Field");
    objects.push_back(field);
    field->transform().SetLocalRotation(20);
    field->transform().SetLocalScale({1.2f, 0.8f, 1});
    for (int i = 0; i < 12; ++i) {
      GameObject* o = GameObject::Create("Collider" + std::to_string(i), i % 2 ? field : nullptr);
      o->transform().SetPosition({Uniform(-4, 4), Uniform(-8, 8), 0});
      objects.push_back(o);
      if (i % 3) {
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {Uniform(0.5f, 2), Uniform(0.5f, 2)};
        colliders.push_back(box);
      } else {
        colliders.push_back(o->AddComponent<CircleCollider2D>());
      }
    }
  }

  bool IsBelow(GameObject* a, GameObject* b) {  // a is b or lies under it
    for (GameObject* o = a; o; o = o->parent())
      if (o == b) return true;
    return false;
  }

  // Plain fields change without telling anyone, so some steps change only those (and switch targets on
  // and off, which keeps the index too); moves alone keep the index and refresh the moved subtrees, so
  // some steps only move (targets, their parents, canvases, the masked list, rows a layout puts back, the
  // list's content by scrolling); subtrees switched on or off, moved to other parents or reordered among
  // their siblings are walked again into the kept index, so some steps only do those (with moves).
  enum class Kind { Any, PlainFields, Moves, Structure };
  void Change(Kind kind) {
    static constexpr int kPlain[] = {4, 5, 6, 7, 8, 9, 14};
    static constexpr int kMoves[] = {0, 1, 10};
    static constexpr int kStructure[] = {0, 2, 3, 3, 12};
    const bool plainFieldsOnly = kind == Kind::PlainFields;
    switch (kind == Kind::PlainFields ? kPlain[Pick(7)]
            : kind == Kind::Moves     ? kMoves[Pick(3)]
            : kind == Kind::Structure ? kStructure[Pick(5)]
                                      : Pick(16)) {
      case 0:
        Any(objects)->transform().SetLocalPosition({Uniform(-300, 300), Uniform(-600, 600), 0});
        break;
      case 1: {
        Transform& t = Any(objects)->transform();
        t.SetLocalRotation(Uniform(-45, 45));
        t.SetLocalScale({Uniform(0.5f, 1.5f), Uniform(0.5f, 1.5f), 1});
        break;
      }
      case 2: {
        GameObject* child = Any(objects);
        GameObject* parent = Coin() ? Any(objects) : nullptr;
        if (parent && IsBelow(parent, child)) break;
        child->transform().SetParent(parent ? &parent->transform() : nullptr, Coin());
        break;
      }
      case 3: {
        GameObject* o = Any(objects);
        o->SetActive(!o->activeSelf());
        break;
      }
      case 4: {
        GameObject* o = Any(objects);
        if (!o->overrideSorting || Coin()) o->overrideSorting = !o->overrideSorting;
        o->sortingOrder = Pick(4) - 1;
        break;
      }
      case 5:
        Any(canvases)->sortingOrder = Pick(4) - 1;
        break;
      case 6: {
        CanvasGroup* g = Any(groups);
        g->SetAlpha(Uniform(0, 1));
        g->blocksRaycasts = Coin();
        if (!plainFieldsOnly) g->SetEnabled(Pick(4) != 0);
        break;
      }
      case 7:
        if (Coin()) {
          Image* image = Any(images);
          image->raycastTarget = !image->raycastTarget;
        } else {
          Collider2D* collider = Any(colliders);
          collider->raycastTarget = !collider->raycastTarget;
        }
        break;
      case 8: {
        Image* image = Any(images);
        image->visible = !image->visible;
        break;
      }
      case 9: {
        Collider2D* c = Any(colliders);
        c->offset = {Uniform(-1, 1), Uniform(-1, 1)};
        if (auto* box = dynamic_cast<BoxCollider2D*>(c)) box->size = {Uniform(0.2f, 3), Uniform(0.2f, 3)};
        if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) circle->radius = Uniform(0.1f, 2);
        break;
      }
      case 10:
        scroll->SetVerticalNormalizedPosition(Uniform(0, 1));
        break;
      case 11:  // rows without an image resize the list, and so move the rows after them
        Any(rows)->SetSizeDelta({480, Uniform(40, 200)});
        break;
      case 12: {
        Transform& t = Any(objects)->transform();
        t.SetSiblingIndex(Pick(4));
        break;
      }
      case 13:
        if (Coin()) {
          MakeRect("Late", Any(objects), {Uniform(-200, 200), Uniform(-200, 200)}, {150, 150}, true);
        } else if (images.size() > 4) {
          size_t i = static_cast<size_t>(Pick(images.size()));
          GameObject::Destroy(images[i]);
          images.erase(images.begin() + static_cast<std::ptrdiff_t>(i));
          Frames(1);
        }
        break;
      case 14:
        if (Coin())
          Any(images)->SetEnabled(Coin());
        else
          Any(colliders)->SetEnabled(Coin());
        break;
      case 15:
        camera->transform().SetLocalPosition({Uniform(-1, 1), Uniform(-1, 1), -10});
        camera->orthographicSize = Uniform(8, 11);
        break;
    }
  }

  // Points over random targets as well as anywhere, some with an object left out as a drag does.
  void Compare(int step) {
    for (int i = 0; i < 16; ++i) {
      Vector2 p{Uniform(-50, 1130), Uniform(-50, 1970)};
      if (int k = Pick(3); k > 0) {
        GameObject& o = k == 1 ? Any(images)->gameObject() : Any(colliders)->gameObject();
        p = Camera::MainView().WorldToScreen(o.transform().position()).xy() +
            Vector2{Uniform(-60, 60), Uniform(-60, 60)};
      }
      GameObject* ignore = Pick(4) == 0 ? Any(objects) : nullptr;
      GameObject* indexed = events->Raycast(p, ignore);
      bool overIndexed = events->IsOverUI(p);
      GameObject* walked = events->RaycastByWalk(p, ignore);
      bool overByWalk = false;
      events->RaycastByWalk(p, nullptr, &overByWalk);
      ASSERT_EQ(indexed, walked) << "step " << step << " at " << p.x << ", " << p.y << ": "
                                 << (indexed ? indexed->name() : "none") << " against "
                                 << (walked ? walked->name() : "none");
      ASSERT_EQ(overIndexed, overByWalk) << "step " << step << " at " << p.x << ", " << p.y;
    }
  }

  std::mt19937 rng;
  EventSystem* events = nullptr;
  Camera* camera = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> objects;
  std::vector<Canvas*> canvases;
  std::vector<CanvasGroup*> groups;
  std::vector<Image*> images;
  std::vector<RectTransform*> rows;
  std::vector<Collider2D*> colliders;
};

TEST_F(HitIndexTest, AgreesWithTheFullWalkOverRandomChanges) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    StartEngine();
    events = &engine->GetService<EventSystem>();
    rng.seed(seed);
    objects.clear();
    canvases.clear();
    groups.clear();
    images.clear();
    rows.clear();
    colliders.clear();
    Build();
    Frames(1);
    for (int step = 0; step < 300; ++step) {
      // Several changes at once sometimes, none at other times (the index is built and then reused).
      const Kind kind = static_cast<Kind>(Pick(4));
      for (int n = Pick(kind == Kind::Moves || kind == Kind::Structure ? 6 : 3); n > 0; --n) Change(kind);
      if (Pick(5) == 0) Frames(1);
      Compare(step);
      if (HasFatalFailure()) return;
    }
    // Held still, most hit tests were answered from the index.
    EXPECT_GT(events->hitIndex().answers(), 2000u);
  }
}

// Fields without setters, changed between two hit tests over a still scene: the second must see them.
TEST_F(HitIndexTest, PlainFieldsChangedBetweenHitTestsAreSeen) {
  struct Scene {
    Image* low;   // in the bottom canvas, with a sorting override
    Image* high;  // in the top canvas, in a transparency group
    CanvasGroup* group;
    Canvas* top;
    BoxCollider2D* box;     // in the world below both
    RectTransform* spacer;  // the last row, without a target, of a list fitted to its rows from the top
  };
  struct Case {
    const char* what;
    void (*change)(Scene&);
    const char* expected;  // at the screen centre
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}, "High"},
      {"raycastTarget off", [](Scene& s) { s.high->raycastTarget = false; }, "Low"},
      {"hidden", [](Scene& s) { s.high->visible = false; }, "Low"},
      {"a sorting override raised", [](Scene& s) { s.low->gameObject().sortingOrder = 5; }, "Low"},
      {"the top canvas lowered", [](Scene& s) { s.top->sortingOrder = -1; }, "Low"},
      {"a group stops blocking", [](Scene& s) { s.group->blocksRaycasts = false; }, "Low"},
      {"a collider grown under the interface",
       [](Scene& s) {
         s.low->raycastTarget = s.high->raycastTarget = false;
         s.box->size = {20, 20};
       },
       "Box"},
      {"a row without a target grown in a fitted list",
       [](Scene& s) {
         s.low->raycastTarget = s.high->raycastTarget = false;
         s.spacer->SetSizeDelta({100, 900});
       },
       "List"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    events = &engine->GetService<EventSystem>();
    Canvas* bottom = Canvas::Create("Bottom", 0);
    Scene s{};
    s.top = Canvas::Create("Top", 1);
    s.low =
        MakeRect("Low", &bottom->gameObject(), {0, 0}, {300, 300}, true)->gameObject().GetComponent<Image>();
    s.low->gameObject().overrideSorting = true;
    RectTransform* high = MakeRect("High", &s.top->gameObject(), {0, 0}, {300, 300}, true);
    s.high = high->gameObject().GetComponent<Image>();
    s.group = high->gameObject().AddComponent<CanvasGroup>();
    s.box = GameObject::Create("Box")->AddComponent<BoxCollider2D>();
    RectTransform* list = MakeRect("List", &bottom->gameObject(), {0, 960}, {100, 0}, true);
    list->SetPivot({0.5f, 1});
    list->gameObject().AddComponent<VerticalLayoutGroup>();
    list->gameObject().AddComponent<ContentSizeFitter>();
    MakeRect("Item", &list->gameObject(), {0, 0}, {20, 100}, true);
    s.spacer = MakeRect("Spacer", &list->gameObject(), {0, 0}, {100, 800}, false);
    Frames(1);
    for (int i = 0; i < 3; ++i) events->Raycast({540, 960});  // the third builds the index
    ASSERT_TRUE(events->hitIndex().valid());
    c.change(s);
    GameObject* hit = events->Raycast({540, 960});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), std::string(c.expected));
    EXPECT_EQ(hit, events->RaycastByWalk({540, 960}));
  }
}

// A target that a hit test from the list set aside is still listed; destroying it must drop the list
// rather than leave it pointing at freed objects (the sanitizer run reads this).
TEST_F(HitIndexTest, ADestroyedSetAsideTargetIsNotLookedAtAgain) {
  Canvas* canvas = Canvas::Create("UI");
  Image* back =
      MakeRect("Back", &canvas->gameObject(), {0, 0}, {600, 600}, true)->gameObject().GetComponent<Image>();
  Image* front =
      MakeRect("Front", &canvas->gameObject(), {0, 0}, {300, 300}, true)->gameObject().GetComponent<Image>();
  Frames(1);
  for (int i = 0; i < 3; ++i) events->Raycast({540, 960});
  ASSERT_TRUE(events->hitIndex().valid());
  front->raycastTarget = false;
  ASSERT_EQ(events->Raycast({540, 960}), &back->gameObject());
  GameObject::Destroy(&front->gameObject());
  Frames(1);
  EXPECT_EQ(events->Raycast({540, 960}), &back->gameObject());
  EXPECT_EQ(events->RaycastByWalk({540, 960}), &back->gameObject());
}

// Closing a panel under a held finger, and switching the trash can's collider off, leave what lies below
// to be found from the kept list; opening the panel again is a new scene for it.
TEST_F(HitIndexTest, APanelClosedOrATargetSwitchedOffUnderAHeldFingerKeepsTheList) {
  Canvas* canvas = Canvas::Create("UI");
  MakeRect("Back", &canvas->gameObject(), {0, 0}, {600, 600}, true);
  RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {0, 0}, {400, 400}, true);
  MakeRect("Button", &panel->gameObject(), {0, 0}, {100, 100}, true);
  auto* can = GameObject::Create("Can")->AddComponent<BoxCollider2D>();
  Input::PushPointerDown({540, 960});
  Frames(4);
  ASSERT_EQ(events->hovered()->name(), "Button");
  const uint64_t before = events->hitIndex().answers();
  panel->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(events->hovered()->name(), "Back");
  canvas->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(events->hovered()->name(), "Can");
  can->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(events->hovered(), nullptr);
  EXPECT_EQ(events->hitIndex().answers(), before + 3);
  canvas->gameObject().SetActive(true);
  panel->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(events->hovered()->name(), "Button");
}

// Objects without anything to hit below them (bones, effects) move every frame without costing a held
// finger its kept list; nor do targets and their parents moving (a breathing button, a flying drone),
// which are found at their new places from the kept list.
TEST_F(HitIndexTest, MovesKeepTheIndexAndMovedTargetsAreFoundWhereTheyAre) {
  Canvas* canvas = Canvas::Create("UI");
  RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {0, 0}, {600, 600}, false);
  RectTransform* button = MakeRect("Button", &panel->gameObject(), {-300, 0}, {100, 100}, true);
  GameObject* bone = GameObject::Create("Bone");
  GameObject* drone = GameObject::Create("Drone");
  drone->AddComponent<CircleCollider2D>()->radius = 0.5f;
  drone->transform().SetPosition({5, 5, 0});
  Input::PushPointerDown({540, 960});
  Frames(4);
  uint64_t before = events->hitIndex().answers();
  for (int i = 0; i < 10; ++i) {
    bone->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
    drone->transform().SetLocalPosition(
        {5.0f - static_cast<float>(i) * 0.5f, 5.0f - static_cast<float>(i) * 0.5f, 0});
    button->transform().SetLocalScale({1 + 0.01f * static_cast<float>(i), 1, 1});
    Frames(1);
  }
  EXPECT_EQ(events->hitIndex().answers(), before + 10);
  EXPECT_EQ(events->hovered(), nullptr);
  // The drone reached the centre on the last step and then leaves; the panel brings the button there.
  drone->transform().SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(events->hovered(), drone);
  drone->transform().SetLocalPosition({-5, 0, 0});
  panel->SetAnchoredPosition({300, 0});
  Frames(1);
  EXPECT_EQ(events->hovered(), &button->gameObject());
  panel->transform().SetLocalRotation(90);
  panel->transform().SetLocalPosition({0, 300, 0});
  Frames(1);
  EXPECT_EQ(events->hovered(), &button->gameObject());
  EXPECT_EQ(events->hitIndex().answers(), before + 13);
}

// Crowds of changes between two hit tests: past the caps on the names of hidden and moved objects the
// kept list looks at all its objects, and objects moved to other parents are taken out and walked again
// where they land; an emptied parent destroyed drops the list, which must not look at it again.
TEST_F(HitIndexTest, CrowdsOfChangesAreTakenIntoTheKeptList) {
  struct Crowd {
    GameObject* left;
    GameObject* right;
    std::vector<GameObject*> items;  // the first half under left
    EventSystem* events;
  };
  struct Case {
    const char* what;
    void (*change)(Crowd&);
    bool kept;
  };
  const Case cases[] = {
      {"most switched off",
       [](Crowd& c) {
         for (size_t i = 0; i < c.items.size(); ++i)
           if (i % 7) c.items[i]->SetActive(false);
       },
       true},
      {"every one moved, four times over",
       [](Crowd& c) {
         for (int r = 1; r <= 4; ++r)
           for (GameObject* o : c.items) {
             Vector3 p = o->transform().localPosition();
             o->transform().SetLocalPosition({p.x + 0.1f * static_cast<float>(r), p.y - 0.05f, 0});
           }
       },
       true},
      {"moved across, some switched off first and some on again",
       [](Crowd& c) {
         for (size_t i = 0; i < c.items.size(); i += 5) {
           if (i % 2) c.items[i]->SetActive(false);
           c.items[i]->transform().SetParent(&(i < c.items.size() / 2 ? c.right : c.left)->transform(),
                                             i % 4 == 0);
           if (i % 3 == 0) c.items[i]->SetActive(true);
           c.items[i]->transform().SetSiblingIndex(static_cast<int>(i % 11));
         }
       },
       true},
      {"switched off and on again between hit tests, over and over",
       [](Crowd& c) {
         for (size_t r = 0; r < 12; ++r) {
           for (size_t i = 0; i < 40; ++i) {
             GameObject* o = c.items[(r * 40 + i * 7) % c.items.size()];
             o->SetActive(false);
             o->SetActive(true);
           }
           c.events->Raycast({540, 960});
         }
       },
       true},
      {"a side switched off, a child moved out of it, the side on again",
       [](Crowd& c) {
         c.left->SetActive(false);
         c.items[3]->transform().SetParent(&c.right->transform(), false);
         c.items[5]->SetActive(false);
         c.left->SetActive(true);
         c.items[5]->SetActive(true);
       },
       true},
      {"a side emptied and then destroyed",
       [](Crowd& c) {
         for (size_t i = 0; i < c.items.size() / 2; ++i)
           c.items[i]->transform().SetParent(&c.right->transform());
         GameObject::Destroy(c.left);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    events = &engine->GetService<EventSystem>();
    rng.seed(7);
    GameObject::Create("Camera")->AddComponent<Camera>();
    Crowd crowd;
    crowd.events = events;
    GameObject* field = GameObject::Create("Field");
    crowd.left = GameObject::Create("Left", field);
    crowd.right = GameObject::Create("Right", field);
    crowd.right->transform().SetLocalRotation(10);
    for (int i = 0; i < 300; ++i) {
      GameObject* o = GameObject::Create("Item" + std::to_string(i), i < 150 ? crowd.left : crowd.right);
      o->transform().SetLocalPosition({Uniform(-5, 5), Uniform(-9, 9), 0});
      o->AddComponent<BoxCollider2D>()->size = {Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f)};
      crowd.items.push_back(o);
    }
    Frames(1);
    for (int i = 0; i < 3; ++i) events->Raycast({540, 960});  // the third builds the index
    ASSERT_TRUE(events->hitIndex().valid());
    c.change(crowd);
    if (!c.kept) Frames(1);  // destruction is queued
    const uint64_t before = events->hitIndex().answers();
    events->Raycast({540, 960});
    EXPECT_EQ(events->hitIndex().answers(), before + (c.kept ? 1 : 0));
    for (int i = 0; i < 400; ++i) {
      const Vector2 p{Uniform(0, 1080), Uniform(0, 1920)};
      GameObject* walked = events->RaycastByWalk(p);
      ASSERT_EQ(events->Raycast(p), walked) << "at " << p.x << ", " << p.y;
    }
  }
}

// A listed child whose only target a hit test set aside (count 0) moves to another parent or among its
// siblings; a sibling added after that must still be on top of the siblings before it.
TEST_F(HitIndexTest, AListedChildWithoutTargetsMovedLeavesALaterSiblingOnTop) {
  const std::vector<std::pair<const char*, std::function<void(GameObject&, GameObject&)>>> moves = {
      {"to another parent",
       [](GameObject& b, GameObject& away) { b.transform().SetParent(&away.transform()); }},
      {"behind its siblings", [](GameObject& b, GameObject&) { b.transform().SetSiblingIndex(2); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    StartEngine();
    events = &engine->GetService<EventSystem>();
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* field = GameObject::Create("Field");
    GameObject* away = GameObject::Create("Away");
    away->transform().SetPosition({20, 0, 0});
    auto make = [&](const char* what, Vector3 at) {
      GameObject* o = GameObject::Create(what, field);
      o->transform().SetLocalPosition(at);
      BoxCollider2D* box = o->AddComponent<BoxCollider2D>();
      box->size = {2, 2};
      return box;
    };
    make("A", {0, 0, 0});
    BoxCollider2D* b = make("B", {-5, 0, 0});
    make("C", {0, 0, 0});
    Frames(1);
    for (int i = 0; i < 3; ++i) events->Raycast({540, 960});
    ASSERT_TRUE(events->hitIndex().valid());
    b->raycastTarget = false;
    const Vector2 overB = Camera::MainView().WorldToScreen({-5, 0, 0}).xy();
    EXPECT_EQ(events->Raycast(overB), nullptr);
    EXPECT_EQ(b->gameObject().pointerTargetsInTree(), 0u);
    move(b->gameObject(), *away);
    GameObject* d = &make("D", {0, 0, 0})->gameObject();
    const uint64_t before = events->hitIndex().answers();
    EXPECT_EQ(events->RaycastByWalk({540, 960}), d);
    GameObject* kept = events->Raycast({540, 960});
    EXPECT_EQ(kept, d) << (kept ? kept->name() : std::string("nothing"));
    EXPECT_EQ(events->hitIndex().answers(), before + 1) << "answered from the kept list";
  }
}

}  // namespace
