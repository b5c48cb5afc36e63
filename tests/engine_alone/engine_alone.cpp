// The engine library on its own: linked whole with no game code, it starts a context and runs frames.
#include <cstdio>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween.h"

namespace {
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

int main() {
  Engine engine;
  Counter* counter = GameObject::Create("counter")->AddComponent<Counter>();
  bool called = false;
  Tween::DelayedCall(0.05f, [&] { called = true; });
  for (int i = 0; i < 10; ++i) engine.RunFrame();
  if (counter->updates != 10 || !called) {
    std::fprintf(stderr, "engine alone: %d updates, delayed call %s\n", counter->updates,
                 called ? "ran" : "did not run");
    return 1;
  }
  return 0;
}
