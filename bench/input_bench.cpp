// Pointer hit testing over a busy screen: 200 interface rectangles above 30 world colliders, from the kept
// target list and by the full walk.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Ten panels of nineteen button rows (200 rectangles in all, every one a pointer target), optionally a
// text label on each row, and a battlefield of 30 colliders (slots, plants, zombies) under them. The
// panels lie in two stacks (so the more panels, the more lie under a point), or tiled 5 x 8 over the
// screen (so what lies under a point stays the same however many there are).
void BuildScreen(bool labels, int panels = 10, bool tiled = false) {
  Canvas* canvas = Canvas::Create("UI");
  for (int p = 0; p < panels; ++p) {
    RectTransform* panel = RectTransform::Create("Panel" + std::to_string(p), &canvas->gameObject());
    panel->SetSizeDelta(tiled ? Vector2{200, 230} : Vector2{500, 1900});
    panel->SetAnchoredPosition(tiled ? Vector2{-432.0f + 216.0f * static_cast<float>(p % 5),
                                               840.0f - 240.0f * static_cast<float>(p / 5)}
                                     : Vector2{p < 5 ? -270.0f : 270.0f, 0});
    panel->gameObject().AddComponent<Image>();
    for (int r = 0; r < 19; ++r) {
      RectTransform* row = RectTransform::Create("Row", &panel->gameObject());
      row->SetSizeDelta(tiled ? Vector2{180, 10} : Vector2{400, 80});
      row->SetAnchoredPosition(
          {0, tiled ? 108.0f - 12.0f * static_cast<float>(r) : 900.0f - 100.0f * static_cast<float>(r)});
      row->gameObject().AddComponent<Image>();
      row->gameObject().AddComponent<Button>();
      if (labels)
        RectTransform::Create("Label", &row->gameObject())->gameObject().AddComponent<Text>()->text = "Row";
    }
  }
  for (int i = 0; i < 30; ++i) {
    GameObject* o = GameObject::Create("Collider" + std::to_string(i));
    o->transform().SetPosition(
        Vector3{-4.0f + static_cast<float>(i % 6) * 1.6f, -6.0f + static_cast<float>(i / 6)});
    if (i % 2)
      o->AddComponent<BoxCollider2D>()->size = {1.2f, 0.8f};
    else
      o->AddComponent<CircleCollider2D>()->radius = 0.5f;
  }
}

// One pointer move as the frame handles it: the walk (layout brought up to date on the way), the hit
// test and the enter/exit bookkeeping. The two points lie on rows of overlapping panels.
void BM_PointerMoveHitTest(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(state.range(0) != 0);
  EventSystem& events = engine.GetService<EventSystem>();
  InputQueue& input = engine.GetService<InputQueue>();
  engine.RunFrame();
  bool flip = false;
  for (auto _ : state) {
    input.PushPointerMove(flip ? Vector2{540, 420} : Vector2{600, 380});
    flip = !flip;
    events.Process();
  }
}
BENCHMARK(BM_PointerMoveHitTest)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A finger held still on one row while the frame runs: the hit test every frame repeats, against screens
// of 1 to 40 panels (20 to 800 targets) and a field of 30 colliders, so the cost can be read per target.
void BM_PointerHeldHitTest(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false, static_cast<int>(state.range(0)));
  EventSystem& events = engine.GetService<EventSystem>();
  InputQueue& input = engine.GetService<InputQueue>();
  engine.RunFrame();
  input.PushPointerDown(Vector2{600, 380});
  events.Process();
  for (auto _ : state) events.Process();
  state.counters["targets"] = static_cast<double>(state.range(0) * 20 + 30);
}
BENCHMARK(BM_PointerHeldHitTest)->ArgName("panels")->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// A finger held on one row while `move(t)` moves things each frame, t growing by 0.01 a frame.
template <class Move>
void HoldWhileMoving(benchmark::State& state, Engine& engine, Move move) {
  EventSystem& events = engine.GetService<EventSystem>();
  InputQueue& input = engine.GetService<InputQueue>();
  engine.RunFrame();
  input.PushPointerDown(Vector2{600, 380});
  events.Process();
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    move(t);
    events.Process();
  }
}

// The same held finger while 50 objects with nothing to hit (bones, effects) move every frame, as
// animations do: their moves must not cost the held frame its kept target list.
void BM_PointerHeldHitTestWhileAnimating(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false, static_cast<int>(state.range(0)), state.range(1) != 0);
  std::vector<GameObject*> bones;
  for (int i = 0; i < 50; ++i) bones.push_back(GameObject::Create("Bone" + std::to_string(i)));
  HoldWhileMoving(state, engine, [&](float t) {
    for (GameObject* bone : bones) bone->transform().SetLocalPosition({t, -t, 0});
  });
  state.counters["targets"] = static_cast<double>(state.range(0) * 20 + 30);
}
BENCHMARK(BM_PointerHeldHitTestWhileAnimating)
    ->ArgNames({"panels", "tiled"})
    ->ArgsProduct({{1, 10, 40}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same held finger while targets themselves move every frame, as in play: a collider flying over
// the field (the drone) and a panel of 20 targets breathing in scale. Only the moved subtrees are placed
// again, so the held frame stays near the still one.
void BM_PointerHeldHitTestWhileTargetsMove(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false, static_cast<int>(state.range(0)), state.range(1) != 0);
  GameObject* drone = GameObject::Create("Drone");
  drone->AddComponent<CircleCollider2D>()->radius = 0.6f;
  Scene* scene = engine.Scenes().GetActiveScene();
  GameObject* first = scene ? scene->Find("Panel0") : nullptr;
  if (!first) {
    state.SkipWithError("no panel");
    return;
  }
  Transform& panel = first->transform();
  HoldWhileMoving(state, engine, [&](float t) {
    drone->transform().SetLocalPosition({std::sin(t) * 4, std::cos(t) * 6, 0});
    const float breath = 1 + 0.05f * std::sin(t * 3);
    panel.SetLocalScale({breath, breath, 1});
  });
  state.counters["targets"] = static_cast<double>(state.range(0) * 20 + 31);
}
BENCHMARK(BM_PointerHeldHitTestWhileTargetsMove)
    ->ArgNames({"panels", "tiled"})
    ->ArgsProduct({{1, 10, 40}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same held finger over a screen whose closed panels hold `labels` text labels (graphics that let the
// pointer through), as the shop and map panels do: the hit test must not pay for what cannot be hit.
void BM_PointerHeldHitTestWithClosedPanels(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false);
  Canvas* panels = Canvas::Create("Panels", 1);
  for (int p = 0; p < 20; ++p) {
    RectTransform* panel = RectTransform::Create("Closed" + std::to_string(p), &panels->gameObject());
    for (int i = 0; i < state.range(0) / 20; ++i)
      RectTransform::Create("Label", &panel->gameObject())->gameObject().AddComponent<Text>()->text = "Label";
    panel->gameObject().SetActive(false);
  }
  HoldWhileMoving(state, engine, [](float) {});
  state.counters["labels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PointerHeldHitTestWithClosedPanels)
    ->ArgName("labels")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

// The same held finger while, as in a drag, targets change without changing what the scene holds: a
// figure lifted above the others by a sorting override and put back, and a collider switched on and off
// (the trash can), every few frames.
void BM_PointerHeldHitTestWhileTargetsSwitch(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false);
  GameObject* figure = GameObject::Create("Figure");
  figure->AddComponent<CircleCollider2D>()->radius = 0.6f;
  auto* can = GameObject::Create("Can")->AddComponent<BoxCollider2D>();
  int frame = 0;
  HoldWhileMoving(state, engine, [&](float) {
    if (++frame % 4 != 0) return;
    figure->overrideSorting = !figure->overrideSorting;
    figure->sortingOrder = 8;
    can->SetEnabled(!can->enabled());
  });
}
BENCHMARK(BM_PointerHeldHitTestWhileTargetsSwitch)->Unit(benchmark::kMicrosecond);

// The full walk every hit test used before the kept list, and still the reference it is checked against.
void BM_PointerHitTestByWalk(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  BuildScreen(false, static_cast<int>(state.range(0)), state.range(1) != 0);
  EventSystem& events = engine.GetService<EventSystem>();
  engine.RunFrame();
  for (auto _ : state) benchmark::DoNotOptimize(events.RaycastByWalk(Vector2{600, 380}));
  state.counters["targets"] = static_cast<double>(state.range(0) * 20 + 30);
}
BENCHMARK(BM_PointerHitTestByWalk)
    ->ArgNames({"panels", "tiled"})
    ->ArgsProduct({{1, 10, 40}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
