// One engine frame with 100 skeleton views looping animations full of events (optionally with followers),
// and one of a field where most views idle between their loops' ends.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// A busy plant: ten events and two moving anchors in a half-second loop.
constexpr const char* kSkeleton = R"({
  "skins": {"default": {"anchors": {"bullet": [40, 60], "HP": [0, 120]}}},
  "animations": {"atk": {"duration": 0.5,
    "events": [{"name": "e0", "time": 0}, {"name": "e1", "time": 0.05}, {"name": "e2", "time": 0.1},
               {"name": "e3", "time": 0.15}, {"name": "onatk", "time": 0.2}, {"name": "e5", "time": 0.25},
               {"name": "e6", "time": 0.3}, {"name": "e7", "time": 0.35}, {"name": "e8", "time": 0.4},
               {"name": "e9", "time": 0.45}],
    "anchors": {"bullet": [[0, 0, 0], [0.2, 20, 10], [0.5, 0, 0]], "HP": [[0, 0, 0], [0.5, 0, 8]]}},
    "idle": {"duration": 1.2}}
})";

// The benchmark argument, read through state.range(0), decides whether each view also gets a
// follower; everything else is the same in both runs.
void BM_Animation100ViewsFrame(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  auto data = SkeletonData::Parse(kSkeleton, "bench").data;
  int64_t callbacks = 0;
  for (int i = 0; i < 100; ++i) {
    auto* view = GameObject::Create("view")->AddComponent<SkeletonAnimation>();
    view->skeletonDataAsset = data;
    view->Initialize(true);
    // View 0 plays at 1.0 and view 99 at 1.99, so the half-second loops drift apart and their
    // events spread over different frames.
    view->timeScale = 1 + 0.01f * static_cast<float>(i);  // spread the phases
    // Adds 1 for an event with a non-empty name, which holds for all ten in the skeleton.
    view->Event = [&callbacks](const std::string& name, float) { callbacks += name.size() > 0; };
    view->Complete = [&callbacks](const std::string&) { ++callbacks; };
    view->SetAnimation(0, "atk", true);
    if (state.range(0)) {
      auto* follower = GameObject::Create("follower")->AddComponent<BoneFollower>();
      follower->SetSkeletonAnimation(view);
      // Even views are followed at "HP" and odd ones at "bullet", 50 followers each, and the
      // animation moves both anchors.
      follower->SetBone(i % 2 ? "bullet" : "HP");
    }
  }
  // The first frame runs before timing starts, and the count is then cleared so that it covers
  // measured frames alone.
  engine.RunFrame();
  callbacks = 0;
  for (auto _ : state) engine.RunFrame();
  // kAvgIterations divides the total by the iterations: 1000 callbacks over 500 frames would show
  // as 2.
  state.counters["callbacks/frame"] =
      benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Animation100ViewsFrame)->Arg(0)->Arg(1)->ArgName("followers")->Unit(benchmark::kMicrosecond);

// A full field: 100 views, each with three followers; `busy` of them attack (events, moving anchors) while
// the rest idle, which is what the pass should cost in proportion to.
void BM_AnimationMostlyIdleFrame(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  auto data = SkeletonData::Parse(kSkeleton, "bench").data;
  int64_t callbacks = 0;
  const int busy = static_cast<int>(state.range(0));
  for (int i = 0; i < 100; ++i) {
    GameObject* root = GameObject::Create("plant");
    auto* view = GameObject::Create("view", root)->AddComponent<SkeletonAnimation>();
    view->skeletonDataAsset = data;
    view->Initialize(true);
    view->timeScale = 1 + 0.01f * static_cast<float>(i);
    view->Event = [&callbacks](const std::string& name, float) { callbacks += name.size() > 0; };
    view->Complete = [&callbacks](const std::string&) { ++callbacks; };
    view->SetAnimation(0, i < busy ? "atk" : "idle", true);
    for (int k = 0; k < 3; ++k) {
      auto* follower = GameObject::Create("shot", root)->AddComponent<BoneFollower>();
      follower->SetSkeletonAnimation(view);
      follower->SetBone("bullet");
      follower->positionOnly = true;
    }
  }
  engine.RunFrame();
  callbacks = 0;
  for (auto _ : state) engine.RunFrame();
  state.counters["callbacks/frame"] =
      benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimationMostlyIdleFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("busy")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
