// Routines, time scale, fixed steps, delayed calls and tweens on the virtual clock.
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {

// Counts fixed steps and serves as the component that routines are started on.
struct Host : Component {
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

class TimingTest : public EngineTest {
 protected:
  Host* MakeHost(const char* name = "host", GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Host>();
  }
};

// Adds one before each wait, so the count is 1 when the start call returns and grows by one per
// frame after that. It never ends by itself, and the counter must outlive it.
Routine Count(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame();
  }
}

TEST_F(TimingTest, RoutineStopsOnDeactivationOfAnAncestorButNotOnDisable) {
  GameObject* parent = GameObject::Create("parent");
  Host* host = MakeHost("child", parent);
  int ticks = 0;
  RoutineHandle handle = host->StartCoroutine(Count(&ticks));
  EXPECT_EQ(ticks, 1) << "a routine runs at once up to its first wait";
  Frames(3);
  EXPECT_EQ(ticks, 4);

  host->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ticks, 6) << "disabling the component keeps its routines";
  EXPECT_TRUE(handle.IsRunning());

  // An ancestor is switched off here, not the host's own object, and the handle reports the stop
  // before another frame has run.
  parent->SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  // Switching the parent back on shows that the routine was ended, not suspended: two more frames
  // leave the count at 6.
  parent->SetActive(true);
  Frames(2);
  EXPECT_EQ(ticks, 6);
}

TEST_F(TimingTest, RoutineStopsWhenItsComponentIsDestroyedAndByHandle) {
  Host* a = MakeHost("a");
  Host* b = MakeHost("b");
  int ta = 0, tb = 0;
  a->StartCoroutine(Count(&ta));
  RoutineHandle hb = b->StartCoroutine(Count(&tb));
  // Destruction waits for the end of the frame, so this routine is resumed once more and reaches
  // 2. Stop takes effect at once and leaves the other at 1.
  GameObject::Destroy(a);
  hb.Stop();
  Frames(3);
  EXPECT_EQ(ta, 2) << "runs until the end of the frame it was destroyed in";
  EXPECT_EQ(tb, 1);
}

// The waits are taken by value because the coroutine keeps its own copy across suspensions; a
// reference to the caller's temporary list would dangle after the first wait. Each stamp is read
// from the clock its wait ran on.
Routine Stamp(std::vector<double>* at, std::vector<double> waits, bool real) {
  for (double w : waits) {
    if (real)
      co_await RealSeconds(w);
    else
      co_await Seconds(w);
    at->push_back(real ? Time::unscaledTime() : Time::time());
  }
}

TEST_F(TimingTest, WaitsAddUpExactlyAndResumeInTheFrameTheirDeadlinePasses) {
  Host* host = MakeHost();
  std::vector<double> at;
  host->StartCoroutine(Stamp(&at, {0.5, 0.5, 0.25}, false));
  AdvanceReal(1.5);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 1e-9);
  EXPECT_NEAR(at[1], 1.0, 1e-9);
  EXPECT_NEAR(at[2], 1.25, 1e-9);
}

TEST_F(TimingTest, OddFrameRatesResumeWithinOneFrame) {
  for (double step : {1.0 / 30, 1.0 / 144}) {
    clock->SetStep(step);
    Host* host = MakeHost();
    std::vector<double> at;
    // The second pass starts at a game time above zero, so stamps are measured from here.
    double start = Time::time();
    host->StartCoroutine(Stamp(&at, {0.5, 0.5}, false));
    while (at.size() < 2) engine->RunFrame();
    // Both waits together may be late by less than one frame. If the second were counted from a
    // late resume, the two delays could add up. The epsilon allows for rounding in the summed
    // steps.
    EXPECT_GE(at[1] - start, 1.0 - Time::kEpsilon);
    EXPECT_LT(at[1] - start, 1.0 + step) << "step " << step;
  }
}

TEST_F(TimingTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Host* host = MakeHost();
  std::vector<double> gameStamps, realStamps;
  host->StartCoroutine(Stamp(&gameStamps, {0.5}, false));
  host->StartCoroutine(Stamp(&realStamps, {0.5}, true));
  int gameCalls = 0, realCalls = 0;
  Tween::DelayedCall(0.5f, [&] { ++gameCalls; });
  Tween::DelayedCall(
      0.5f, [&] { ++realCalls; }, true);
  GameObject* mover = GameObject::Create("mover");
  Tween::Move(mover->transform(), {10, 0, 0}, 1.0f);

  // Time is frozen before the first frame, so the game-time waits and the tween still have their
  // whole length to run.
  Time::SetTimeScale(0);
  int stepsBefore = host->fixedSteps;
  AdvanceReal(2);
  EXPECT_TRUE(gameStamps.empty());
  EXPECT_EQ(gameCalls, 0);
  EXPECT_EQ(mover->transform().position().x, 0.0f);
  EXPECT_EQ(host->fixedSteps, stepsBefore);
  EXPECT_EQ(realStamps.size(), 1u);
  EXPECT_EQ(realCalls, 1);

  Time::SetTimeScale(1);
  // This passes the 0.5 second waits and the 1 second move, which must then rest exactly on its
  // end value.
  AdvanceReal(1.05);
  EXPECT_EQ(gameStamps.size(), 1u);
  EXPECT_EQ(gameCalls, 1);
  EXPECT_FLOAT_EQ(mover->transform().position().x, 10.0f);
}

TEST_F(TimingTest, InTheBackgroundGameTimeStandsStillWhateverTheTimeScale) {
  Host* host = MakeHost();
  std::vector<double> gameStamps, realStamps;
  host->StartCoroutine(Stamp(&gameStamps, {0.5}, false));
  host->StartCoroutine(Stamp(&realStamps, {0.5}, true));
  Frames(1);
  engine->SetApplicationPause(true);
  const double before = Time::time();
  const int stepsBefore = host->fixedSteps;
  AdvanceReal(2);
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(host->fixedSteps, stepsBefore);
  EXPECT_TRUE(gameStamps.empty());
  EXPECT_EQ(realStamps.size(), 1u) << "real-time waits go on";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the scale is the game's own and comes back untouched";

  engine->SetApplicationPause(false);
  // One frame of the 0.5 second wait was used before the pause, so 0.55 covers the rest.
  AdvanceReal(0.55);
  EXPECT_EQ(gameStamps.size(), 1u);
}

TEST_F(TimingTest, FixedUpdateStepsFollowScaledTime) {
  Host* host = MakeHost();
  Frames(1);
  int start = host->fixedSteps;
  AdvanceReal(1.0);
  // Fifty steps in one game second make each step 0.02 long. At half scale a real second holds 0.5
  // game seconds, hence 25.
  EXPECT_EQ(host->fixedSteps - start, 50);
  Time::SetTimeScale(0.5f);
  start = host->fixedSteps;
  AdvanceReal(1.0);
  EXPECT_EQ(host->fixedSteps - start, 25);
}

Routine Until3(int* flag, bool* done) {
  co_await Until([flag] { return *flag >= 3; });
  *done = true;
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await Seconds(0.1);
  log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent start");
  co_await Child(log);
  log->push_back("parent after child");
}

TEST_F(TimingTest, UntilAndAwaitingAnotherRoutine) {
  Host* host = MakeHost();
  int flag = 0;
  bool done = false;
  host->StartCoroutine(Until3(&flag, &done));
  // These frames see the flag at 0, 1 and 2. It becomes 3 only after the third, so the fourth
  // frame ends the wait.
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    EXPECT_FALSE(done);
    ++flag;
  }
  Frames(1);
  EXPECT_TRUE(done);

  std::vector<std::string> steps;
  host->StartCoroutine(Parent(&steps));
  // The awaited child starts inside the same StartCoroutine call, before any frame; the parent
  // goes on only when the child has finished.
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
  AdvanceReal(0.2);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

Routine Throws() {
  // Waiting first moves the throw into a later frame, outside the StartCoroutine call.
  co_await NextFrame();
  throw std::runtime_error("routine failure");
}

TEST_F(TimingTest, ExceptionEscapingARoutineIsLoggedWithItsOrigin) {
  Host* host = MakeHost("thrower");
  RoutineHandle h = host->StartCoroutine(Throws(), "IThrows");
  Frames(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.ContainsError("IThrows on thrower"));
  EXPECT_TRUE(log.ContainsError("routine failure"));
}

TEST_F(TimingTest, KilledDelayedCallNeverFires) {
  int fired = 0;
  TweenHandle game = Tween::DelayedCall(0.1f, [&] { ++fired; });
  TweenHandle real = Tween::DelayedCall(
      0.1f, [&] { ++fired; }, true);
  game.Kill();
  real.Kill();
  AdvanceReal(1);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(game.IsActive());
}

TEST_F(TimingTest, DelayedCallAimedAtAnObjectIgnoresItsNextLife) {
  GameObject* target = GameObject::Create("pooled");
  int fired = 0;
  Tween::DelayedCall(0.2f, [&] { ++fired; }).SetTarget(target);
  // The object itself stays alive, so only the change of life can cancel the call.
  target->BeginNewLife();  // handed back to a pool and taken again
  AdvanceReal(0.5);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimingTest, PathTweenCallsWaypointsInOrderAndFollowsTimeScaleChange) {
  GameObject* walker = GameObject::Create("walker");
  std::vector<Vector3> points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  std::vector<std::pair<int, double>> reached;
  bool completed = false;
  double completedAt = 0;
  // Three legs of 10 units in 3 seconds reach waypoint 1 at 1.0. The 2 seconds left take 4 at half
  // speed, so waypoint 2 falls at 3.0 and the end at 5.0. The checks at 4.9 and 5.1 bracket that
  // end, and stamps may be one frame late.
  TweenHandle walk = Tween::Path(walker->transform(), points, 3.0f);
  walk.OnWaypointChange([&](int i) {
        reached.push_back({i, Time::time()});
      })
      .OnComplete([&] {
        completed = true;
        completedAt = Time::time();
      });
  AdvanceReal(1.0);  // one third of the way: at waypoint 1
  EXPECT_NEAR(walker->transform().position().x, 10, 1e-3);
  walk.SetTimeScale(0.5f);  // the rest takes twice as long
  AdvanceReal(3.9);
  EXPECT_FALSE(completed);
  AdvanceReal(0.2);
  EXPECT_TRUE(completed);
  EXPECT_NEAR(completedAt, 5.0, 1.0 / 60 + 1e-6);
  ASSERT_EQ(reached.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reached[static_cast<size_t>(i)].first, i);
  EXPECT_NEAR(reached[2].second, 3.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(walker->transform().position(), (Vector3{0, 10, 0}));
}

TEST_F(TimingTest, OneLargeStepFiresEveryWaypointCrossedInOrder) {
  GameObject* walker = GameObject::Create("walker");
  std::vector<int> reached;
  Tween::Path(walker->transform(), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.3f).OnWaypointChange([&](int i) {
    reached.push_back(i);
  });
  // One step of 1.0 is longer than the whole 0.3 second path, so a single update crosses all the
  // points.
  clock->SetStep(1.0);
  Frames(2);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}

TEST_F(TimingTest, TweenDiesWithItsObject) {
  GameObject* mover = GameObject::Create("mover");
  bool completed = false;
  TweenHandle t = Tween::Move(mover->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
  GameObject::Destroy(mover);
  AdvanceReal(1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TimingTest, KillWithCompleteJumpsToTheEnd) {
  GameObject* mover = GameObject::Create("mover");
  bool completed = false;
  TweenHandle t = Tween::Move(mover->transform(), {5, 0, 0}, 10.0f).OnComplete([&] { completed = true; });
  Frames(1);
  // Passing true moves the object to the end value and runs the completion callback inside this
  // call, though the tween had nearly 10 seconds left.
  t.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_EQ(mover->transform().position(), (Vector3{5, 0, 0}));
}

}  // namespace
