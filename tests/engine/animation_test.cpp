// Skeleton assets, views on game time, their events and completions, anchors and bone followers.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_data.h"
#include "engine/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;

// Drives skeleton parsing, animation views and bone followers with a clock the tests control, and
// compares the events, times and anchor positions that result. Parsing tests feed JSON text
// straight in, while the others load small assets from this folder, tests/fixtures, found by going
// two levels up from this source file. A view built by MakeView plays animations on numbered
// tracks and reports through its Event and Complete callbacks, which Record turns into a list of
// strings. Followers then copy an anchor of such a view into their own transform each frame.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}
// Compares x and y only; depth is ignored, so tests that care about z check it separately.
void ExpectNear(Vector3 actual, Vector2 expected, float tolerance = 1e-3f) {
  ExpectNear(actual.xy(), expected, tolerance);
}

// ---- assets ----

class SkeletonDataTest : public EngineTest {};

// The "future" key in this asset is unknown to the parser and must be ignored without an error.
TEST_F(SkeletonDataTest, SkinsInheritTheDefaultAnchorsAndEventsComeInTimeOrder) {
  auto parsed = SkeletonData::Parse(R"({
    "skins": {"base": {"anchors": {"bullet": [1, 2], "HP": [3, 4]}}, "big": {"anchors": {"bullet": [5, 6]}}},
    "animations": {"atk": {"duration": 1, "future": true,
                           "events": [{"name": "b", "time": 0.5}, {"name": "a", "time": 0.5},
                                      {"name": "first", "time": 0.1}],
                           "anchors": {"HP": [[0.2, 0, 0], [0.6, 10, -20]]}}}
  })",
                                    "animations/zombie");
  ASSERT_TRUE(parsed) << parsed.error;
  const SkeletonData& data = *parsed.data;
  // The text carries no name of its own, so the last part of the path is used.
  EXPECT_EQ(data.Name(), "zombie");
  // No skin here is called default, so "base" takes that part and lends its anchors to the others.
  EXPECT_EQ(data.DefaultSkin().name, "base");
  const SkinData* big = data.FindSkin("big");
  ASSERT_NE(big, nullptr);
  // FindAnchor gives an index that is shared by all skins of the skeleton. "big" replaces the
  // bullet position but has no HP, so that slot holds the one from "base".
  ExpectNear(big->rest[static_cast<size_t>(data.FindAnchor("bullet"))].value(), {5, 6});
  ExpectNear(big->rest[static_cast<size_t>(data.FindAnchor("HP"))].value(), {3, 4});

  const AnimationData* atk = data.FindAnimation("atk");
  ASSERT_NE(atk, nullptr);
  std::vector<std::string> names;
  for (auto& e : atk->events) names.push_back(e.name);
  // Sorting by time must be stable: "b" and "a" share 0.5 s and keep the order of the text,
  // although "first", written last, moves to the front.
  EXPECT_THAT(names, ElementsAre("first", "b", "a"));

  const AnchorTimeline& hp = atk->anchors.at(0);
  ExpectNear(hp.Sample(0.0), {0, 0});  // held before the first key
  // 0.4 lies half-way between the keys at 0.2 and 0.6, so the sample is half of (10, -20).
  ExpectNear(hp.Sample(0.4), {5, -10});
  ExpectNear(hp.Sample(0.9), {10, -20});  // held after the last key
}

TEST_F(SkeletonDataTest, MalformedAssetsAreLoggedErrors) {
  struct Case {
    const char* label;
    const char* text;
    const char* error;
  };
  // Each text breaks one rule, and the last column is a fragment its error message must contain. A
  // case added here needs a fragment specific enough not to match another rule's message.
  const Case cases[] = {
      {"not JSON", R"({"animations": {)", "bad JSON"},
      {"not an object", R"([1, 2])", "not a JSON object"},
      {"no animations", R"({"skins": {"default": {}}})", "animations are missing"},
      {"animations not an object", R"({"animations": [1]})", "animations is not an object"},
      {"no duration", R"({"animations": {"idle": {}}})", "'idle' has no duration"},
      {"duration not a number", R"({"animations": {"idle": {"duration": "1"}}})", "duration is not a number"},
      {"negative duration", R"({"animations": {"idle": {"duration": -1}}})", "negative duration"},
      {"negative event time",
       R"({"animations": {"a": {"duration": 1, "events": [{"name": "e", "time": -0.1}]}}})", "lies outside"},
      {"event after the end",
       R"({"animations": {"a": {"duration": 1, "events": [{"name": "e", "time": 1.5}]}}})", "lies outside"},
      {"event without a name", R"({"animations": {"a": {"duration": 1, "events": [{"time": 0.5}]}}})",
       "no name"},
      {"event without a time", R"({"animations": {"a": {"duration": 1, "events": [{"name": "e"}]}}})",
       "no time"},
      {"skins empty", R"({"skins": {}, "animations": {}})", "skins is empty"},
      {"anchor not a pair", R"({"skins": {"s": {"anchors": {"HP": [1]}}}, "animations": {}})", "[x, y] pair"},
      {"keys of an unknown anchor",
       R"({"animations": {"a": {"duration": 1, "anchors": {"HP": [[0, 1, 1]]}}}})",
       "not an anchor of any skin"},
      {"keys out of order",
       R"({"skins": {"s": {"anchors": {"HP": [0, 0]}}},
           "animations": {"a": {"duration": 1, "anchors": {"HP": [[0.5, 1, 1], [0.2, 0, 0]]}}}})",
       "out of time order"},
      {"key past the end",
       R"({"skins": {"s": {"anchors": {"HP": [0, 0]}}},
           "animations": {"a": {"duration": 1, "anchors": {"HP": [[2, 1, 1]]}}}})",
       "outside the animation"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or the error logged by an earlier one would satisfy the check.
    log.Clear();
    auto parsed = SkeletonData::Parse(c.text, "broken");
    EXPECT_FALSE(parsed) << c.label;
    EXPECT_THAT(parsed.error, ::testing::HasSubstr(c.error)) << c.label;
    EXPECT_TRUE(log.ContainsError("Animation asset broken")) << c.label;
  }
}

TEST_F(SkeletonDataTest, LoadsFromResourcesOnceAndReportsMissingOrBrokenOnes) {
  engine->GetResources().AddOverrideDir(kFixtures);
  auto& system = engine->GetService<AnimationSystem>();
  auto plant = system.LoadSkeleton("animations/plant");
  ASSERT_TRUE(plant);
  // The fixture gives its own name, which wins over the "plant" at the end of its path.
  EXPECT_EQ(plant->Name(), "plant_test");
  // Compares the pointers, not the contents: the second request must return the skeleton already
  // parsed.
  EXPECT_EQ(system.LoadSkeleton("animations/plant"), plant) << "one parse shared by every view";
  EXPECT_EQ(log.ErrorCount(), 0u);

  EXPECT_EQ(system.LoadSkeleton("animations/missing"), nullptr);
  EXPECT_TRUE(log.ContainsError("not found: animations/missing"));
  EXPECT_EQ(system.LoadSkeleton("animations/broken"), nullptr);
  EXPECT_TRUE(log.ContainsError("animations/broken: bad JSON"));
}

// ---- views ----

class AnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The folder has to be added before the two loads below, which look for their assets in it.
    engine->GetResources().AddOverrideDir(kFixtures);
    plant = engine->GetService<AnimationSystem>().LoadSkeleton("animations/plant");
    pot = engine->GetService<AnimationSystem>().LoadSkeleton("animations/pot");
    ASSERT_TRUE(plant && pot);
  }

  // Built the way scenes build: fields set before Awake.
  SkeletonAnimation* MakeView(const char* name = "view", GameObject* parent = nullptr) {
    // The scope stays open until the function returns, so the view wakes with its skeleton already
    // assigned. Setting the asset after the scope had closed would come too late for Awake.
    ConstructionScope scope;
    auto* view = GameObject::Create(name, parent)->AddComponent<SkeletonAnimation>();
    view->skeletonDataAsset = plant;
    return view;
  }

  // "event" or "end:animation" for everything the view reports, prefixed to tell views apart.
  void Record(SkeletonAnimation* view, std::vector<std::string>& out, std::string prefix = "") {
    // The list is held by reference and must outlive the view's callbacks, whereas the prefix is
    // copied into each of them.
    view->Event = [&out, prefix](const std::string& name, float) { out.push_back(prefix + name); };
    view->Complete = [&out, prefix](const std::string& name) { out.push_back(prefix + "end:" + name); };
  }

  std::shared_ptr<const SkeletonData> plant, pot;
};

TEST_F(AnimationTest, EventsFireOncePerLoopAtTheirTimeAndTimeZeroOnStart) {
  SkeletonAnimation* view = MakeView();
  std::vector<double> ticks, blinks, ends;
  view->Event = [&](const std::string& name, float time) {
    (name == "tick" ? ticks : blinks).push_back(Time::time());
    if (name == "tick") {
      EXPECT_FLOAT_EQ(time, 0.3f);
    }
  };
  view->Complete = [&](const std::string&) { ends.push_back(Time::time()); };
  view->SetAnimation(0, "idleL", true);

  // In 2.5 s the 1 s loop passes 0.3, 1.3 and 2.3, starts at 0, 1 and 2, and ends at 1 and 2. That
  // gives three ticks, three blinks and two completions.
  AdvanceReal(2.5);
  ASSERT_EQ(ticks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(ticks[i], 0.3 + i - Time::kEpsilon);
    // An event can be told only on the first frame at or after its time, so it may be late by less
    // than one frame.
    EXPECT_LT(ticks[i], 0.3 + i + kFrame);
  }
  ASSERT_EQ(blinks.size(), 3u) << "at the start of each run";
  EXPECT_NEAR(blinks[0], kFrame, 1e-6) << "on the first advance";
  ASSERT_EQ(ends.size(), 2u) << "a loop completes every run";
  EXPECT_NEAR(ends[1], 2.0, kFrame);
}

TEST_F(AnimationTest, NonLoopingCompletesOnceAndHoldsItsEnd) {
  SkeletonAnimation* view = MakeView();
  std::vector<std::string> seen;
  view->Complete = [&](const std::string& name) { seen.push_back("view:" + name); };
  TrackEntry* entry = view->SetAnimation(0, "atkR", false);
  ASSERT_NE(entry, nullptr);
  entry->Complete = [&](const std::string& name) { seen.push_back("entry:" + name); };

  // Two hundredths short of the 0.6 s animation, so neither callback may have run; the next
  // advance takes it just past the end.
  Advance(0.58);
  EXPECT_TRUE(seen.empty());
  Advance(0.04);
  // The callback on the track entry runs before the one on the view.
  EXPECT_THAT(seen, ElementsAre("entry:atkR", "view:atkR"));
  Advance(2);
  EXPECT_EQ(seen.size(), 2u) << "only once";
  EXPECT_EQ(view->AnimationName(), "atkR");
  EXPECT_TRUE(view->GetCurrent(0)->IsComplete());
  // The time is held at the length of the animation, although more than 2.6 s have passed.
  EXPECT_FLOAT_EQ(view->AnimationTime(), 0.6f);
}

TEST_F(AnimationTest, GameTimeScaleAndOwnTimeScaleDriveIt) {
  struct Case {
    float global, own;
    int ticks;  // "tick" is at 0.3 of a 1 s loop; 1.2 s of real time pass
  };
  // Both scales multiply the 1.2 s. Half speed gives 0.6 s and one tick, double speed gives 2.4 s
  // and ticks at 0.3, 1.3 and 2.3, and a zero on either side gives none.
  for (Case c : {Case{1, 1, 1}, Case{0, 1, 0}, Case{1, 0, 0}, Case{0.5f, 1, 1}, Case{1, 2, 3}}) {
    SetUp();  // a fresh engine per case
    SkeletonAnimation* view = MakeView();
    int ticks = 0;
    view->Event = [&](const std::string& name, float) { ticks += name == "tick"; };
    view->timeScale = c.own;
    Time::SetTimeScale(c.global);
    view->SetAnimation(0, "idleL", true);
    AdvanceReal(1.2);
    EXPECT_EQ(ticks, c.ticks) << "global " << c.global << ", own " << c.own;
    if (c.ticks == 0) {
      EXPECT_EQ(view->AnimationTime(), 0.0f) << "frozen";
    }
  }
}

TEST_F(AnimationTest, OneLargeStepDeliversEveryCrossedEventInTimelineOrder) {
  SkeletonAnimation* view = MakeView();
  std::vector<std::string> seen;
  Record(view, seen);
  view->SetAnimation(0, "idleL", true);
  // A single step of 3 s spans exactly three runs. The end of the third belongs to this step,
  // while the blink that opens the fourth waits for the next advance.
  clock->SetStep(3.0);
  Frames(1);
  EXPECT_THAT(seen, ElementsAre("blink", "tick", "end:idleL", "blink", "tick", "end:idleL", "blink", "tick",
                                "end:idleL"));
  seen.clear();
  clock->SetStep(kFrame);
  Frames(1);
  EXPECT_THAT(seen, ElementsAre("blink")) << "the fourth run starts";

  // Tracks interleave by time; at the same instant the lower track goes first.
  view->ClearTracks();
  view->SetAnimation(0, "sway", false);
  view->SetAnimation(1, "pulse", false);
  seen.clear();
  clock->SetStep(1.5);
  Frames(1);
  // Time order comes before track order: "early" is on track 1, yet it precedes "late" on track 0.
  // Both animations end at the same instant, and there track 0 goes first.
  EXPECT_THAT(seen, ElementsAre("early", "late", "end:sway", "end:pulse"));
}

TEST_F(AnimationTest, AHugeTimeScaleJumpsToItsPhaseTellingEachEventOnce) {
  SkeletonAnimation* view = MakeView();
  std::vector<std::string> seen;
  Record(view, seen);
  view->SetAnimation(0, "idleL", true);
  view->timeScale = 100000;  // 1666.67 runs of the 1 s loop per frame
  Frames(1);
  // Whole runs are skipped, and their events are told once instead of some 1666 times. What must
  // stay exact is the position within the run, 0.67.
  EXPECT_THAT(seen, ElementsAre("blink", "tick", "end:idleL"));
  EXPECT_NEAR(view->AnimationTime(), 0.6667f, 1e-3f);
  seen.clear();
  Frames(1);
  // Starting at 0.67, the step first finishes the current run and ends at 0.33 of a later one.
  // That is past the start and past the tick at 0.3, so these two follow the end.
  EXPECT_THAT(seen, ElementsAre("end:idleL", "blink", "tick")) << "the rest of this run, then the next one";
  EXPECT_NEAR(view->AnimationTime(), 0.3333f, 1e-3f);

  // Sixteen runs in one step still loop run by run.
  view->timeScale = 1;
  view->SetAnimation(0, "idleL", true);
  seen.clear();
  clock->SetStep(16.0);
  Frames(1);
  // The folding of many runs into one must not begin yet at sixteen, so each run still reports its
  // own end.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "end:idleL"), 16);

  // The largest float scale, and an infinite one, finish their frame all the same.
  for (float scale : {3.4e38f, std::numeric_limits<float>::infinity()}) {
    // Such a step can overflow to infinity. The frame must still finish, tell one end and leave a
    // time inside the loop, not an infinite or undefined one.
    view->timeScale = scale;
    seen.clear();
    Frames(3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end:idleL"), 3) << scale;
    EXPECT_GE(view->AnimationTime(), 0.0f);
    EXPECT_LT(view->AnimationTime(), 1.0f);
  }
}

TEST_F(AnimationTest, InstantAnimationsRunOncePerAdvanceThatMoves) {
  SkeletonAnimation* view = MakeView();
  std::vector<std::string> seen;
  Record(view, seen);
  view->SetAnimation(0, "pose", true);
  clock->SetStep(10.0);
  Frames(1);
  // An animation of zero length would repeat without limit inside a 10 s step, so it is allowed
  // one run per advance.
  EXPECT_THAT(seen, ElementsAre("snap", "end:pose")) << "a loop of no length cannot spin";
  Time::SetTimeScale(0);
  // With the game frozen the advance covers no time, and so even an instant loop does not run
  // again.
  Frames(1);
  EXPECT_EQ(seen.size(), 2u);
  Time::SetTimeScale(1);
  view->SetAnimation(0, "pose", false);
  Frames(3);
  // The first pair comes from the loop. The second comes from the single play, which adds nothing
  // on its two further frames.
  EXPECT_THAT(seen, ElementsAre("snap", "end:pose", "snap", "end:pose"));
}

TEST_F(AnimationTest, QueuedAnimationsTakeOverAtTheirStart) {
  struct Case {
    // A delay of zero waits for the end of the current run, a negative one counts back from that
    // end, and a positive one counts from the start. For the 0.6 s attack, -0.2 therefore means
    // 0.4.
    const char* first;
    bool loop;
    float delay;
    double takeOver;  // seconds after the first began
  };
  const Case cases[] = {
      {"atkR", false, 0, 0.6},  // as it completes
      {"atkR", false, -0.2f, 0.4},
      {"idleL", true, 0, 1.0},  // at the end of the run playing
      {"idleL", true, 0.25f, 0.25},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh engine per case
    SkeletonAnimation* view = MakeView();
    std::vector<std::string> seen;
    Record(view, seen);
    view->SetAnimation(0, c.first, c.loop);
    ASSERT_NE(view->AddAnimation(0, "idleR", true, c.delay), nullptr);
    while (view->AnimationName() == c.first && Time::time() < 3) Frames(1);
    double now = Time::time();
    // The change can be seen only on a frame, so it may show up to one frame late but never early.
    EXPECT_GE(now, c.takeOver - Time::kEpsilon) << c.first << " delay " << c.delay;
    EXPECT_LT(now, c.takeOver + kFrame) << c.first << " delay " << c.delay;
    // The part of the frame after the take-over goes to the new animation. A take-over at 0.25
    // seen at 0.26 leaves it at 0.01, not at zero.
    EXPECT_NEAR(view->AnimationTime(), now - c.takeOver, 1e-5) << "the rest of the step carries over";
    if (c.takeOver == 0.6) {
      // Played to its natural end, the attack tells its event and its completion before the next
      // one takes over.
      EXPECT_THAT(seen, ElementsAre("onatk", "end:atkR"));
    }
  }

  // On an empty track the delay counts from now.
  SkeletonAnimation* view = MakeView("late");
  std::vector<std::string> seen;
  Record(view, seen);
  view->AddAnimation(0, "idleL", false, 0.5f);
  // Just short of the half second delay, so the start event must not have come yet; the next
  // advance reaches 0.55 and passes it.
  Advance(0.45);
  EXPECT_TRUE(seen.empty());
  Advance(0.1);
  EXPECT_THAT(seen, ElementsAre("blink"));
}

TEST_F(AnimationTest, ClearingKeepsThePoseAndSetupPoseRestartsIt) {
  SkeletonAnimation* view = MakeView();
  int attacks = 0;
  view->Event = [&](const std::string& name, float) { attacks += name == "onatk"; };
  view->SetAnimation(0, "atkR", false);
  Advance(0.15);
  // The anchor rests at (40, 60), and half of the offset adds (10, 5).
  ExpectNear(view->AnchorPosition("bullet"), {50, 65}, 0.5f);  // half-way to its (20, 10) offset

  view->ClearTracks();
  EXPECT_EQ(view->AnimationName(), "");
  Advance(0.5);
  ExpectNear(view->AnchorPosition("bullet"), {50, 65}, 0.5f);
  // The attack event had not been reached when the track was cleared, and half a second later it
  // still must not fire.
  EXPECT_EQ(attacks, 0);

  view->SetToSetupPose();
  ExpectNear(view->AnchorPosition("bullet"), {40, 60});
  view->SetAnimation(0, "atkR", false);
  Frames(1);
  EXPECT_NEAR(view->AnimationTime(), kFrame, 1e-6) << "from its start";
  Advance(0.3);
  EXPECT_EQ(attacks, 1);
}

TEST_F(AnimationTest, SkinsMoveAnchorsAndMissingNamesChangeNothing) {
  SkeletonAnimation* view = MakeView();
  view->transform().SetPosition({100, 0, 0});
  ASSERT_TRUE(view->SetSkin("gold"));
  // The anchor is (50, 70) in this skin, moved by the view's own x of 100.
  ExpectNear(view->AnchorPosition("bullet"), {150, 70});
  ExpectNear(view->AnchorPosition("HP"), {100, 120});  // from the default skin

  view->SetAnimation(0, "idleL", true);
  Advance(0.5);
  log.Clear();
  EXPECT_FALSE(view->SetSkin("silver"));
  EXPECT_EQ(view->SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(view->AddAnimation(0, "dance", true, 0), nullptr);
  EXPECT_EQ(view->SetAnimation(-1, "idleL", true), nullptr);
  Vector3 fallback = view->AnchorPosition("tail");
  // One error for each of the five bad requests above: a skin, two uses of an unknown animation, a
  // negative track and an anchor.
  EXPECT_EQ(log.ErrorCount(), 5u);
  EXPECT_TRUE(log.ContainsError("no skin 'silver'"));
  EXPECT_TRUE(log.ContainsError("no animation 'dance'"));
  EXPECT_TRUE(log.ContainsError("no anchor 'tail'"));
  // An unknown anchor gives the view's own position, so callers still get a usable point.
  EXPECT_EQ(fallback, view->transform().position());
  EXPECT_EQ(view->SkinName(), "gold");
  EXPECT_EQ(view->AnimationName(), "idleL");
  EXPECT_EQ(view->GetCurrent(0)->Next(), nullptr);
  Advance(0.2);
  // The failed calls must not have disturbed the track: 0.5 s before them and 0.2 s after make
  // 0.7.
  EXPECT_NEAR(view->AnimationTime(), 0.7, 1e-3) << "goes on playing";
}

TEST_F(AnimationTest, ReinitialisingSwapsTheSkeletonAndResets) {
  SkeletonAnimation* view = MakeView();
  view->SetSkin("gold");
  view->SetAnimation(0, "atkR", false);
  view->SetAnimation(1, "idleL", true);
  Advance(0.2);

  // Assigning these three fields changes nothing yet. They are read by a forced Initialize, and
  // the unforced call just below must leave the running skeleton alone.
  view->skeletonDataAsset = pot;
  view->initialSkinName = "pot1";
  view->startingAnimation = "fall";
  view->Initialize(false);
  EXPECT_EQ(view->Data(), plant.get()) << "already initialised";
  view->Initialize(true);
  EXPECT_EQ(view->Data(), pot.get());
  EXPECT_EQ(view->SkinName(), "pot1");
  EXPECT_EQ(view->AnimationName(), "fall");
  // Track 1 was playing a loop before, and a forced start has to empty it as well, not only
  // replace track 0.
  EXPECT_EQ(view->GetCurrent(1), nullptr);
  EXPECT_FALSE(view->GetCurrent(0)->Loop());
  ExpectNear(view->AnchorPosition("lid"), {0, 90});
  log.Clear();
  EXPECT_EQ(view->SetAnimation(0, "atkR", false), nullptr);
  // Animations of the former skeleton must no longer be found once the swap is done.
  EXPECT_TRUE(log.ContainsError("skeleton 'pot' has no animation 'atkR'"));
}

TEST_F(AnimationTest, CallbacksMayChangeOrRemoveTheirView) {
  struct Case {
    const char* label;
    std::function<void(SkeletonAnimation*)> act;
    // Acts that stop the view at once leave one tick and no end, for the rest of the step is
    // dropped. Deferred destruction lets all three runs finish. Replacing the callback silences
    // the ticks but not the entry's ends, and an exception is logged without stopping playback.
    int ticks;  // delivered in a 3 s step over three runs, acting on the first
    int entryEnds;
  };
  const Case cases[] = {
      {"set another", [](SkeletonAnimation* v) { v->SetAnimation(0, "idleR", true); }, 1, 0},
      {"clear tracks", [](SkeletonAnimation* v) { v->ClearTracks(); }, 1, 0},
      {"re-initialise", [](SkeletonAnimation* v) { v->Initialize(true); }, 1, 0},
      {"disable", [](SkeletonAnimation* v) { v->SetEnabled(false); }, 1, 0},
      {"deactivate", [](SkeletonAnimation* v) { v->gameObject().SetActive(false); }, 1, 0},
      {"destroy at once", [](SkeletonAnimation* v) { Engine::Current().DestroyNow(&v->gameObject()); }, 1, 0},
      {"destroy at the end of the frame", [](SkeletonAnimation* v) { GameObject::Destroy(v); }, 3, 3},
      {"replace its own callback", [](SkeletonAnimation* v) { v->Event = [](const std::string&, float) {}; },
       1, 3},
      {"throw", [](SkeletonAnimation*) { throw std::runtime_error("boom"); }, 3, 3},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh engine per case
    SkeletonAnimation* view = MakeView();
    int ticks = 0;
    view->Event = [&, view](const std::string& name, float) {
      if (name != "tick") return;
      // Counted before acting, because the act may throw or replace the very callback that is
      // running. Nothing is done after it for the same reason.
      if (++ticks == 1) c.act(view);
    };
    TrackEntry* entry = view->SetAnimation(0, "idleL", true);
    int entryEnds = 0;
    entry->Complete = [&](const std::string&) { ++entryEnds; };
    clock->SetStep(3.0);
    Frames(1);
    clock->SetStep(kFrame);
    // A few short frames after the large step show that a removed or stopped view tells nothing
    // more. The view may be gone by now, so only the counters are read from here on.
    Frames(3);
    EXPECT_EQ(ticks, c.ticks) << c.label;
    EXPECT_EQ(entryEnds, c.entryEnds) << c.label;
  }
  EXPECT_TRUE(log.ContainsError("Event callback of SkeletonAnimation on view threw: boom"));
}

TEST_F(AnimationTest, ViewsAdvanceInTheOrderTheyWereEnabled) {
  SkeletonAnimation* a = MakeView("a");
  SkeletonAnimation* b = MakeView("b");
  std::vector<std::string> seen;
  Record(a, seen, "a:");
  Record(b, seen, "b:");
  a->SetAnimation(0, "pulse", true);
  b->SetAnimation(0, "pulse", true);
  Advance(0.5);
  EXPECT_THAT(seen, ElementsAre("a:early", "b:early"));

  a->SetEnabled(false);
  Advance(1);
  // Half a second was played before the view was disabled, and the second that passed since then
  // is not caught up.
  EXPECT_NEAR(a->AnimationTime(), 0.5, 1e-3) << "a disabled view stands still";
  // Enabling puts the view at the back of the order, behind b.
  a->SetEnabled(true);
  seen.clear();
  Advance(1);
  // Both views stand at the same point of their loop, b being one whole run further. Their events
  // fall on the same frames, and each pair shows b going first.
  EXPECT_THAT(seen, ElementsAre("b:end:pulse", "a:end:pulse", "b:early", "a:early"));
}

TEST_F(AnimationTest, AnAnchorLeftByAClearedTrackReturnsToWhatTheOtherTrackHolds) {
  // Track 0 keys HP and either holds its end or is mid-run; track 1 keys it too until it is cleared.
  struct Case {
    const char* label;
    bool loop;
    // Seconds played before the second track joins: 1.2 is past the end of the 1 s walk, 0.5 is in
    // the middle of it.
    double first;
  };
  for (const Case& c : {Case{"finished", false, 1.2}, Case{"mid-run", true, 0.5}}) {
    SkeletonAnimation* view = MakeView(c.label);
    view->SetAnimation(0, "walk", c.loop);
    Advance(c.first);
    view->SetAnimation(1, "walk", false);
    Advance(0.25);
    // Both tracks key the anchor and the higher one wins, so 0.25 s of track 1 decides and not the
    // longer time of track 0.
    ExpectNear(view->AnchorPosition("HP"), {25, 120}, 0.5f);
    view->ClearTrack(1);
    Frames(1);
    // The walk moves the anchor 100 units in its 1 s, so the expected x follows from the time of
    // track 0: 100 when finished, about 77 in mid-run.
    const float x = 100 * view->GetCurrent(0)->AnimationTime();
    ExpectNear(view->AnchorPosition("HP"), {x, 120}, 0.01f);
    // Guards the check itself: x must be clearly away from the 25 left by track 1, or an anchor
    // that never moved back could pass.
    EXPECT_GT(x, 40) << c.label;
    GameObject::Destroy(&view->gameObject());
    Frames(1);
  }
}

TEST_F(AnimationTest, AViewWhoseTracksWereEmptiedPlaysWhatItIsGivenNext) {
  struct Case {
    const char* label;
    // Each way of emptying the view must leave it able to take up a new animation, including one
    // that starts only after a delay.
    void (*empty)(SkeletonAnimation&);
  };
  const Case cases[] = {
      {"ClearTrack", [](SkeletonAnimation& v) { v.ClearTrack(0); }},
      {"ClearTracks", [](SkeletonAnimation& v) { v.ClearTracks(); }},
      {"Initialize", [](SkeletonAnimation& v) { v.Initialize(true); }},
  };
  for (const Case& c : cases) {
    SkeletonAnimation* view = MakeView(c.label);
    view->SetAnimation(0, "idleR", true);
    Advance(0.2);
    c.empty(*view);
    Advance(0.2);
    EXPECT_EQ(view->GetCurrent(0), nullptr) << c.label;
    view->AddAnimation(0, "idleR", true, 0.25f);
    Advance(0.5);
    ASSERT_NE(view->GetCurrent(0), nullptr) << c.label;
    // Half a second passes, the delay takes the first quarter, and the animation has run for the
    // other.
    EXPECT_NEAR(view->AnimationTime(), 0.25, 1e-3) << c.label;
    view->SetAnimation(0, "walk", false);
    Advance(0.5);
    EXPECT_NEAR(view->AnimationTime(), 0.5, 1e-3) << c.label;
    // Shows that anchors move again as well as the clock: half of the walk brings x to 50.
    ExpectNear(view->AnchorPosition("HP"), {50, 120}, 0.5f);
    GameObject::Destroy(&view->gameObject());
    Frames(1);
  }
}

TEST_F(AnimationTest, ViewsLeftOutOfThePassKeepTheTimesAndEventsOfViewsLookedAtEveryFrame) {
  // Each sleeper has a twin playing the same on track 0 plus a keyed loop on track 1, which keeps the twin
  // in the pass every frame. Both hear the same changes at the same moments; their track 0 must agree.
  auto& system = engine->GetService<AnimationSystem>();
  // One list for all sleepers and one for all twins, compared as a whole at the end.
  std::vector<std::string> seen[2];
  struct Pair {
    SkeletonAnimation* side[2];
  };
  std::vector<Pair> pairs;
  auto make = [&](int index) {
    Pair pair{};
    for (int side = 0; side < 2; ++side) {
      SkeletonAnimation* view = MakeView(side ? "twin" : "sleeper");
      const std::string tag = std::to_string(index) + ":";
      std::vector<std::string>& out = seen[side];
      view->Event = [&out, tag](const std::string& name, float) {
        // The frame number is part of the text, so an event told by a sleeper on the wrong frame
        // counts as a difference even when the order is right.
        out.push_back(std::to_string(Time::frameCount()) + ":" + tag + name);
      };
      view->Complete = [&out, tag](const std::string& name) {
        // The walk exists only on the twin, so its ends are left out, or the two lists could never
        // agree.
        if (name != "walk") out.push_back(std::to_string(Time::frameCount()) + ":" + tag + "end:" + name);
      };
      // Side 1 is the twin. Its looping walk keys an anchor, so it has a new pose to work out on
      // each frame.
      if (side) view->SetAnimation(1, "walk", true);
      pair.side[side] = view;
    }
    pairs.push_back(pair);
    return pairs.size() - 1;
  };
  // Changes go through here so that both views of a pair get them at the same moment; changing
  // just one would make the comparison meaningless.
  auto both = [&](size_t pair, const std::function<void(SkeletonAnimation&)>& act) {
    for (SkeletonAnimation* v : pairs[pair].side) act(*v);
  };
  // Order of creation matters: these three pairs come before the driver in the pass, and the three
  // made after it come later.
  const size_t loop = make(0), slow = make(1), once = make(2);
  // A driver between the pairs changes some from its callbacks, inside the pass: one it has passed, one
  // still to come.
  SkeletonAnimation* driver = MakeView("driver");
  const size_t scaled = make(3), empty = make(4), queued = make(5);
  both(loop, [](SkeletonAnimation& v) { v.SetAnimation(0, "idleR", true); });
  both(slow, [](SkeletonAnimation& v) {
    v.SetAnimation(0, "idleR", true);
    v.timeScale = 0.37f;
  });
  both(once, [](SkeletonAnimation& v) { v.SetAnimation(0, "sway", false); });
  both(scaled, [](SkeletonAnimation& v) {
    v.SetAnimation(0, "idleR", true);
    v.timeScale = 2.5f;
  });
  both(queued, [](SkeletonAnimation& v) { v.SetAnimation(0, "idleR", true); });
  int early = 0;
  driver->Event = [&](const std::string&, float) {
    ++early;
    // The slow pair has already been advanced in this frame, so the new scale must count only from
    // the next one. Odd calls set 0.61 and even ones 0.37.
    both(slow, [&](SkeletonAnimation& v) { v.timeScale = early % 2 ? 0.61f : 0.37f; });
    // The scaled pair is still to come, so the new scale already applies to this frame. Every
    // third call sets 1.1 and the others 2.5, which also overrides whatever the frame loop had
    // set.
    both(scaled, [&](SkeletonAnimation& v) { v.timeScale = early % 3 ? 2.5f : 1.1f; });
  };
  driver->SetAnimation(0, "pulse", true);
  driver->timeScale = 0.4f;

  auto compare = [&](int frame) {
    for (size_t i = 0; i < pairs.size(); ++i) {
      TrackEntry* a = pairs[i].side[0]->GetCurrent(0);
      TrackEntry* b = pairs[i].side[1]->GetCurrent(0);
      // Either both tracks are empty or neither is. A failed assertion leaves only this lambda,
      // and the frame loop goes on.
      ASSERT_EQ(a == nullptr, b == nullptr) << "pair " << i << ", frame " << frame;
      if (!a) continue;
      EXPECT_EQ(a->AnimationName(), b->AnimationName()) << "pair " << i << ", frame " << frame;
      // Exact equality is intended: time a sleeper catches up later must add up to the same value
      // as time added frame by frame.
      EXPECT_EQ(a->TrackTime(), b->TrackTime()) << "pair " << i << ", frame " << frame;
      EXPECT_EQ(a->AnimationTime(), b->AnimationTime()) << "pair " << i << ", frame " << frame;
    }
  };
  // Six twins and the driver make seven views that have to be looked at on each frame.
  const size_t inPass = pairs.size() + 1;  // the twins and the driver
  int mostlyAsleep = 0;
  constexpr int kFrames = 1500;  // past the steps a sleeper is owed at most between rebases
  for (int frame = 0; frame < kFrames; ++frame) {
    // Frames of every size, none at all, and a slower game now and then.
    clock->SetStep(frame % 97 == 50 ? 2.2 : frame % 13 == 5 ? 0.0 : frame % 5 == 1 ? kFrame * 0.37 : kFrame);
    // Runs the game at half speed for the first 50 of every 400 frames, so sleepers are owed time
    // at more than one scale.
    Time::SetTimeScale(frame % 400 < 50 ? 0.5f : 1.0f);
    switch (frame) {
      case 100:
        // The driver may set this scale again at its next pulse; as it does so for both sides,
        // they stay comparable.
        both(scaled, [](SkeletonAnimation& v) { v.timeScale = 0; });
        break;
      case 160:
        both(scaled, [](SkeletonAnimation& v) { v.timeScale = 1.3f; });
        break;
      case 300:
        both(empty, [](SkeletonAnimation& v) { v.SetAnimation(0, "idleR", true); });
        break;
      case 420:
        // With no delay the new animation waits for the end of the loop being played, so a sleeper
        // has to wake for the hand-over.
        both(queued, [](SkeletonAnimation& v) { v.AddAnimation(0, "sway", false, 0); });
        break;
      case 500:
        both(loop, [](SkeletonAnimation& v) { v.ClearTracks(); });
        break;
      case 520:
        // Queued on a track that has been empty for twenty frames, so the delay must count from
        // now and not from when the view fell idle.
        both(loop, [](SkeletonAnimation& v) { v.AddAnimation(0, "idleR", true, 0.4f); });
        break;
      case 700:
        // This pair finished its single run long before, so the view being disabled here is one
        // that only holds its end.
        both(once, [](SkeletonAnimation& v) { v.SetEnabled(false); });
        break;
      case 760:
        both(once, [](SkeletonAnimation& v) { v.SetEnabled(true); });
        break;
      default:
        break;
    }
    Frames(1);
    // Counts the frames on which at most one view beyond those seven was awake. The spare one
    // allows for a sleeper with an event or change due.
    mostlyAsleep += system.AwakeViews() <= inPass + 1;
    // Compares at frames 0, 331, 662, 993 and 1324, at 699 right before the disabling, and on the
    // last one.
    if (frame % 331 == 0 || frame == 699 || frame == kFrames - 1) compare(frame);
  }
  // Events are gathered on all frames, so this covers the stretches between the direct comparisons
  // too.
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_GT(early, 10) << "the driver changed scales from its callbacks";
  // Without this the test would also pass if no view were ever left out, and then it would prove
  // nothing.
  EXPECT_GT(mostlyAsleep, kFrames / 2) << "the sleepers were left out of the pass";
}

// ---- bone followers ----

TEST_F(AnimationTest, BoneFollowerTracksAMovingAnchorMirroredOrNot) {
  for (float mirror : {1.0f, -1.0f}) {
    SkeletonAnimation* view = MakeView("zombie");
    view->transform().SetPosition({200, 0, 0});
    view->transform().SetLocalScale({mirror, 1, 1});
    view->SetAnimation(0, "walk", false);  // HP moves 100 units along x over 1 s
    auto* follower = GameObject::Create("hp")->AddComponent<BoneFollower>();
    // Placed at a depth of its own, to show that following changes x and y but not z.
    follower->transform().SetPosition({0, 0, 5});
    follower->SetSkeletonAnimation(view);
    follower->SetBone("HP");
    // The last step goes beyond the end of the walk, so the follower is also checked on an anchor
    // that is being held.
    for (double step : {0.25, 0.25, 1.0}) {
      Advance(step);
      float x = 100 * view->AnimationTime();
      Vector3 at = follower->transform().position();
      // Mirroring turns the offset round the view's own x: after a quarter second the follower is
      // at 225, or at 175 when mirrored.
      ExpectNear(at, {200 + mirror * x, 120});
      ExpectNear(at, view->AnchorPosition("HP").xy());
      EXPECT_EQ(at.z, 5) << "keeps its depth";
    }
    EXPECT_FLOAT_EQ(view->AnimationTime(), 1.0f);
    GameObject::Destroy(&view->gameObject());
    GameObject::Destroy(&follower->gameObject());
    Frames(1);
  }
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(AnimationTest, BoneFollowerRotationAndMissingTargets) {
  SkeletonAnimation* view = MakeView();
  view->transform().SetRotation(90);
  auto* turning = GameObject::Create("turning")->AddComponent<BoneFollower>();
  auto* upright = GameObject::Create("upright")->AddComponent<BoneFollower>();
  for (BoneFollower* f : {turning, upright}) {
    f->SetSkeletonAnimation(view);
    f->SetBone("bullet");
  }
  upright->positionOnly = true;
  Frames(1);
  // A quarter turn takes the anchor from (40, 60) to (-60, 40). Both followers go there, but only
  // the one without positionOnly takes over the angle.
  ExpectNear(turning->transform().position(), {-60, 40});
  EXPECT_NEAR(turning->transform().rotation(), 90, 1e-3);
  EXPECT_NEAR(upright->transform().rotation(), 0, 1e-3);

  // A missing anchor, then a vanished view: logged once each, and the follower stays put.
  turning->SetBone("tail");
  Frames(5);
  // Five frames with a missing anchor give one error, so a wrong name does not flood the log.
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("no anchor 'tail'"));
  ExpectNear(turning->transform().position(), {-60, 40});
  upright->SetBone("bullet");
  GameObject::Destroy(&view->gameObject());
  Frames(5);
  // The follower's reference to the view must read as null once the view is destroyed, not point
  // to an object that is gone.
  EXPECT_EQ(upright->skeletonAnimation(), nullptr);
  // One more error in all for the five frames, and the follower keeps the last position it had.
  EXPECT_EQ(log.ErrorCount(), 2u);
  ExpectNear(upright->transform().position(), {-60, 40});
}

TEST_F(AnimationTest, ABoneFollowerWhoseAnchorStaysSnapsAgainWhenEitherPlacementOrItsSettingsChange) {
  struct Case {
    const char* label;
    std::function<void(SkeletonAnimation&, BoneFollower&)> act;
  };
  const Case cases[] = {
      {"the follower is moved",
       [](SkeletonAnimation&, BoneFollower& f) {
         f.transform().SetPosition({9, 9, 0});
       }},
      {"the follower is turned", [](SkeletonAnimation&, BoneFollower& f) { f.transform().SetRotation(45); }},
      {"the view is moved",
       [](SkeletonAnimation& v, BoneFollower&) {
         v.transform().SetPosition({-30, 5, 0});
       }},
      {"the view is turned and mirrored",
       [](SkeletonAnimation& v, BoneFollower&) {
         v.transform().SetRotation(90);
         v.transform().SetLocalScale({-1, 2, 1});
       }},
      {"it turns with the view again",
       [this](SkeletonAnimation& v, BoneFollower& f) {
         // The view turns while the follower copies position only, so the angles drift apart.
         // Switching the setting off is then the sole change left, and it must be enough to bring
         // the angle back.
         f.positionOnly = true;
         v.transform().SetRotation(30);
         Frames(1);
         f.positionOnly = false;
       }},
      {"the follower moves under another parent",
       [](SkeletonAnimation&, BoneFollower& f) {
         GameObject* holder = GameObject::Create("holder");
         holder->transform().SetPosition({100, 100, 0});
         // The follower's local position no longer means the same place under the new parent, so
         // it must be worked out again although the view did not move.
         f.transform().SetParent(&holder->transform());
       }},
      {"both move under one parent",
       [](SkeletonAnimation& v, BoneFollower& f) {
         GameObject* holder = GameObject::Create("holder");
         holder->transform().SetPosition({100, 100, 0});
         v.transform().SetParent(&holder->transform());
         f.transform().SetParent(&holder->transform());
       }},
  };
  // Still: idleR keys nothing. Moving around it: walk keys HP, a new pose every frame, the bullet stays.
  for (const char* playing : {"idleR", "walk"})
    for (const Case& c : cases) {
      SetUp();  // a fresh engine per case
      SkeletonAnimation* view = MakeView();
      view->transform().SetPosition({200, 0, 0});
      view->SetAnimation(0, playing, true);
      auto* follower = GameObject::Create("shot")->AddComponent<BoneFollower>();
      follower->SetSkeletonAnimation(view);
      follower->SetBone("bullet");
      // Gives the follower a few frames to settle at 200 + 40, so what follows tests the change
      // and not the first placement.
      Frames(3);
      ExpectNear(follower->transform().position(), {240, 60});
      c.act(*view, *follower);
      // Exactly one frame is allowed, so the follower must notice the change at once.
      Frames(1);
      SCOPED_TRACE(std::string(playing) + ": " + c.label);
      // The expected place is asked of the view after the change, which lets one check serve all
      // cases.
      ExpectNear(follower->transform().position(), view->AnchorPosition("bullet").xy());
      // This also covers the follower turned to 45 by hand: it must go back to the angle of the
      // view.
      EXPECT_NEAR(follower->transform().rotation(), view->transform().rotation(), 1e-3) << c.label;
    }
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(AnimationTest, BoneFollowerMovesWithANewSkinSetupPoseOrSkeleton) {
  // HP is the plant's second anchor and this skeleton's first.
  auto parsed = SkeletonData::Parse(R"({"skins": {"only": {"anchors": {"HP": [7, 8]}}},
                                        "animations": {"stand": {"duration": 1}}})",
                                    "animations/stand");
  ASSERT_TRUE(parsed) << parsed.error;
  SkeletonAnimation* view = MakeView();
  auto* follower = GameObject::Create("hp")->AddComponent<BoneFollower>();
  follower->SetSkeletonAnimation(view);
  follower->SetBone("HP");
  Frames(1);
  ExpectNear(follower->transform().position(), {0, 120});
  view->SetAnimation(0, "walk", false);
  Advance(0.5);
  // Half of the walk moves the anchor by 50 from its rest at (0, 120).
  ExpectNear(follower->transform().position(), {50, 120}, 0.5f);
  view->ClearTracks();
  view->SetToSetupPose();
  Frames(1);
  ExpectNear(follower->transform().position(), {0, 120});
  follower->SetBone("bullet");
  Frames(1);
  ExpectNear(follower->transform().position(), {40, 60});
  view->SetSkin("gold");
  Frames(1);
  // Nothing plays at this point, so the new skin alone has to move the follower.
  ExpectNear(follower->transform().position(), {50, 70});
  follower->SetBone("HP");
  view->skeletonDataAsset = parsed.data;
  // After the swap the name HP stands for another index, so the follower must look it up again.
  // Keeping the old index would miss the anchor in a skeleton that has just one.
  view->Initialize(true);
  Frames(1);
  ExpectNear(follower->transform().position(), {7, 8});
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
