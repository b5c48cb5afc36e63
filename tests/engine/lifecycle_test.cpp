// Component callbacks, activation, deferred destroy, construction order and scenes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefab.h"
#include "tests/support/engine_fixture.h"

namespace {

// Components are built inside AddComponent and get no reference to the test, so they reach its
// call list through this pointer. It is null outside the span between LifecycleTest's SetUp and
// TearDown, and both writers, Recorder and Ticker, check for that before pushing.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
  // Read afresh for each note. On an active object Awake and OnEnable run inside AddComponent,
  // before the caller can assign an id, so `AddComponent<Recorder>()->id = "v"` logs "r:Awake" and
  // "r:OnEnable" first and "v:Start" later.
  std::string id = "r";
  int updates = 0;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // The old count is compared, so the first call alone is noted and expected lists stay the same
  // however many frames run. `updates` still counts every call.
  void Update() override {
    if (updates++ == 0) Note("Update");
  }
  void LateUpdate() override {}
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(id + ":" + what);
  }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls = &calls;
  }
  // The base teardown runs while `g_calls` still points at `calls`, so a callback it sets off
  // writes to a living vector. The pointer is cleared afterwards, before the fixture and its
  // vector go away.
  void TearDown() override {
    EngineTest::TearDown();
    g_calls = nullptr;
  }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrderAndStartPrecedesFirstUpdate) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  // Both callbacks have run by the time AddComponent returns, with no frame in between. Start and
  // the first Update wait for the frame below.
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  EXPECT_EQ(r->updates, 0);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
  std::string seenInAwake;
  struct Named : Component {
    std::string field = "default";
    std::string* seen = nullptr;
    void Awake() override { *seen = field; }
  };
  Prefab prefab("Thing", [&](GameObject& root) {
    // The fields are assigned after AddComponent returns, so Awake has to be held back until the
    // builder is done. Were it called inside AddComponent, as on a plain active object, `seen`
    // would still be null when Awake writes through it.
    auto* n = root.AddComponent<Named>();
    n->seen = &seenInAwake;
    n->field = "from scene data";
  });
  GameObject* copy = prefab.Instantiate({1, 2, 0});
  EXPECT_EQ(seenInAwake, "from scene data");
  EXPECT_EQ(copy->name(), "Thing");
  EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 0}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>()->id = "v";
  // The handle is taken while the object lives. After the frame the raw `victim` pointer must not
  // be followed, but the handle can still be asked whether its object exists.
  Handle<GameObject> handle = victim->handle();
  struct Killer : Component {
    GameObject* target = nullptr;
    bool stillThereAfterDestroy = false;
    void Update() override {
      if (!target) return;
      GameObject::Destroy(target);
      // Following `target` right after Destroy is allowed because the release waits for the end of
      // the frame. The result is stored in a field so the test can check it once the frame is
      // over.
      stillThereAfterDestroy = static_cast<bool>(target->handle());
      target = nullptr;
    }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  killer->target = victim;
  Frames(1);
  EXPECT_TRUE(killer->stillThereAfterDestroy);
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(calls.back(), "v:OnDestroy");
  EXPECT_EQ(engine->Scenes().GetActiveScene()->FindRoot("victim"), nullptr);
}

TEST_F(LifecycleTest, EveryChildOfADestroyedObjectIsReleasedEvenWhenACallbackMovesOneOut) {
  // `a` escapes to `safe` in its OnDestroy; `b` slides into its place and must still be released, and a
  // child added during the release goes with its parent too.
  struct Rescue : Component {
    GameObject* safe = nullptr;
    GameObject* parentToFill = nullptr;
    void OnDestroy() override {
      // Moving out changes the child list while it is being released: [a, b] becomes [b], then
      // "late" is appended. A walk that stepped on to index 1 at this point would pass over b.
      transform().SetParent(&safe->transform(), false);
      GameObject::Create("late", parentToFill)->AddComponent<Recorder>()->id = "late";
    }
  };
  GameObject* safe = GameObject::Create("safe");
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* a = GameObject::Create("a", doomed);
  auto* rescue = a->AddComponent<Rescue>();
  rescue->safe = safe;
  rescue->parentToFill = doomed;
  GameObject::Create("b", doomed)->AddComponent<Recorder>()->id = "b";
  Frames(1);
  calls.clear();
  // Called between frames, this marks the object; the release, with its OnDestroy calls, comes
  // when the next frame ends.
  GameObject::Destroy(doomed);
  Frames(2);  // a component freed without release would still be called (or compacted) here
  EXPECT_NE(std::find(calls.begin(), calls.end(), "b:OnDestroy"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "b:Update"), calls.end());
  EXPECT_EQ(a->parent(), safe) << "the one that moved out lives on";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotAwakeTwice) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  {
    // Callbacks are held back until the scope closes, which is why the first entry reads "c:Awake"
    // here and not "r:Awake": the id is already set when Awake runs.
    ConstructionScope scope;
    child->AddComponent<Recorder>()->id = "c";
  }
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Switching the parent off leaves the child's own flag alone. That flag is what lets the child
  // come back by itself when the parent is switched on again.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  // One Awake but two OnEnable: waking happens once in a component's life, enabling each time it
  // becomes active again. There is no Start because no frame has run.
  EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
  GameObject* object = GameObject::Create("sleeper");
  object->SetActive(false);
  // The object is already inactive, so AddComponent calls nothing, not even Awake, and the two
  // frames that follow must leave the list empty.
  object->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(calls.empty());
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedWithItsOriginAndPlayGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("bad")->AddComponent<Thrower>();
  // Made after the thrower, so its turn comes later in the same pass. Two updates in two frames
  // show that the exception ended neither the pass nor the frame loop.
  auto* r = GameObject::Create("good")->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(log.ContainsError("Update of"));
  EXPECT_TRUE(log.ContainsError("on bad threw: boom"));
  EXPECT_EQ(r->updates, 2);
}

// Notes its id each Update and runs `then` once, on its next Update.
struct Ticker : Component {
  std::string id;
  std::function<void()> then;
  void Update() override {
    // The id goes in before `then` runs, so a ticker that changes others during a pass still
    // appears ahead of whatever its change causes.
    if (g_calls) g_calls->push_back(id);
    // The member is emptied before the call, so the action runs once and may itself assign a new
    // `then` without losing it. The local `run` keeps the closure alive while it executes.
    if (auto run = std::exchange(then, nullptr)) run();
  }
};

class CallOrderTest : public LifecycleTest {
 protected:
  // Tickers a, b, c (made in that order, each on its own object), started.
  void SetUp() override {
    LifecycleTest::SetUp();
    for (const char* id : {"a", "b", "c"}) {
      tickers.push_back(GameObject::Create(id)->AddComponent<Ticker>());
      tickers.back()->id = id;
    }
    // This frame gets the tickers' Start out of the way. Later frames then hold plain updates,
    // since a component that has not started yet follows different rules when it joins during a
    // pass.
    Frames(1);
    calls.clear();
  }
  // Clearing first makes the result the calls of this one frame. It also drops whatever was noted
  // before it, and the copy returned stays valid when the next call clears the list.
  std::vector<std::string> Frame() {
    calls.clear();
    Frames(1);
    return calls;
  }
  Ticker* a() { return tickers[0]; }
  Ticker* b() { return tickers[1]; }
  Ticker* c() { return tickers[2]; }
  std::vector<Ticker*> tickers;
};

using Calls = std::vector<std::string>;

TEST_F(CallOrderTest, ComponentsSittingOutRejoinInCreationOrder) {
  struct Case {
    const char* what;
    bool byObject;  // deactivate the object, else disable the component
    int framesOut;  // 0: back within the same frame
  };
  // The four cases share the same tickers, so each must leave b active and enabled for the next
  // one.
  for (Case k : {Case{"object, same frame", true, 0}, Case{"object, frames later", true, 3},
                 Case{"component, same frame", false, 0}, Case{"component, frames later", false, 3}}) {
    SCOPED_TRACE(k.what);
    auto sitOut = [&](bool out) {
      if (k.byObject)
        b()->gameObject().SetActive(!out);
      else
        b()->SetEnabled(!out);
    };
    sitOut(true);
    // With framesOut 0 the loop is skipped and b leaves and returns with no frame between. With 3,
    // three frames each give a, c before b returns to its place between them.
    for (int i = 0; i < k.framesOut; ++i) EXPECT_EQ(Frame(), (Calls{"a", "c"}));
    sitOut(false);
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  }
}

TEST_F(CallOrderTest, ChangesDuringAPassReachOnlyComponentsAheadOfIt) {
  // a and c out long enough for their places to be cleared; b brings both back from its Update.
  a()->gameObject().SetActive(false);
  c()->gameObject().SetActive(false);
  // This frame without a and c is what lets their places be cleared, so the return below is a real
  // re-insertion and not a flag flipped back.
  EXPECT_EQ(Frame(), (Calls{"b"}));
  b()->then = [&] {
    a()->gameObject().SetActive(true);
    c()->gameObject().SetActive(true);
  };
  EXPECT_EQ(Frame(), (Calls{"b", "c"})) << "a's turn had passed; c's was still ahead";
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));

  // The reverse of the case above. When b switches both off, a has already had its turn and stays
  // in the list, while c is still ahead and is skipped: a, b now, then b alone.
  b()->then = [&] {
    a()->SetEnabled(false);
    c()->SetEnabled(false);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
  EXPECT_EQ(Frame(), (Calls{"b"}));
}

TEST_F(CallOrderTest, AComponentWhoseEntryMovedStillSitsOutAndRejoinsInPlace) {
  // a and c leave long enough for their entries to be cleared, then come back around b, moving b's entry.
  a()->gameObject().SetActive(false);
  c()->gameObject().SetActive(false);
  EXPECT_EQ(Frame(), (Calls{"b"}));
  EXPECT_EQ(Frame(), (Calls{"b"}));
  // The order matters: c returns behind b, then a goes in ahead of it, so b's entry shifts from
  // first to second. Anything that remembered b's old position would now point at a.
  c()->gameObject().SetActive(true);
  a()->gameObject().SetActive(true);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  // b goes first because its entry is the one that moved, then both neighbours. Each round ends
  // with all three back, which the next round relies on.
  for (Ticker* out : {b(), a(), c()}) {
    out->gameObject().SetActive(false);
    Calls without;
    for (Ticker* t : tickers)
      if (t != out) without.push_back(t->id);
    EXPECT_EQ(Frame(), without) << out->id;
    out->gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"})) << out->id;
  }
}

TEST_F(CallOrderTest, AComponentMadeOrWokenDuringAPassStartsNextFrame) {
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  Ticker* late = sleeper->AddComponent<Ticker>();
  late->id = "late";
  Ticker* made = nullptr;
  // Both newcomers rank after b in creation order, so their turn is still ahead in this pass. They
  // are left out all the same because neither has started; c in the earlier test could rejoin at
  // once because it had.
  b()->then = [&] {
    sleeper->SetActive(true);
    made = GameObject::Create("made")->AddComponent<Ticker>();
    made->id = "made";
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "late", "made"})) << "started, then updated in creation order";
}

TEST_F(LifecycleTest, TransformKeepsWorldPlacementWhenReparented) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  Vector3 world = child->transform().position();
  // Scale, then turn, then move: (1, 0) becomes (2, 0) at scale 2, (0, 2) after 90 degrees, and
  // (10, 2) with the parent's position added.
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);
  // Passing true keeps the world placement, so the local values are rewritten. With no parent they
  // equal the world ones: position (10, 2) and scale 2, taken over from the old parent.
  child->transform().SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().localPosition().x, 10, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().y, 2, 1e-4);
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
  child->transform().SetParent(&parent->transform(), true);
  // Going back under the parent undoes the steps in reverse: (10, 2) less (10, 0) is (0, 2),
  // turned back 90 degrees is (2, 0), and halved is (1, 0).
  EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-4);
}

// A world position is kept between asks; every change on the chain above must show in the next answer.
TEST_F(LifecycleTest, WorldPositionFollowsEveryChangeAboveIt) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* other = GameObject::Create("other");
  GameObject* leaf = GameObject::Create("leaf", mid);
  leaf->transform().SetLocalPosition({1, 0, 0.5f});
  other->transform().SetLocalPosition({0, 100, 0});
  // From scratch, in the order the transform works it out: the leaf's local point through each parent.
  auto fresh = [&] {
    Vector3 p = leaf->transform().localPosition();
    for (Transform* t = leaf->transform().parent(); t; t = t->parent()) {
      float r = t->localRotation() * Mathf::Deg2Rad;
      float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? 0.0f : std::sin(r);
      Vector3 s = t->localScale(), at = t->localPosition();
      // Depth is added up without scale or rotation. After the first change the leaf at (1, 0,
      // 0.5) comes out at (4, 4, 1.5), root having moved to (3, 4, 1).
      p = {at.x + cs * s.x * p.x - sn * s.y * p.y, at.y + sn * s.x * p.x + cs * s.y * p.y, p.z + at.z};
    }
    return p;
  };
  // The changes build on each other and must stay in this order. Moving `other`, for instance,
  // affects the leaf because mid was put under it one step earlier.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moves",
       [&] {
         root->transform().SetLocalPosition({3, 4, 1});
       }},
      {"root turns", [&] { root->transform().SetLocalRotation(30); }},
      {"mid scales",
       [&] {
         mid->transform().SetLocalScale({2, 3, 1});
       }},
      {"mid moves in world space",
       [&] {
         mid->transform().SetPosition({-5, 7, 0});
       }},
      {"leaf turns in world space", [&] { leaf->transform().SetRotation(45); }},
      {"mid goes under another root", [&] { mid->transform().SetParent(&other->transform(), false); }},
      {"the new root moves",
       [&] {
         other->transform().SetLocalPosition({0, -20, 2});
       }},
      {"leaf goes to the top", [&] { leaf->transform().SetParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    // Asking before the change makes sure there is a kept value to go stale. Without it a missed
    // update on the chain could pass unnoticed.
    leaf->transform().position();  // kept
    change();
    Vector3 got = leaf->transform().position(), want = fresh();
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_FLOAT_EQ(got.z, want.z) << what;
    Vector3 again = leaf->transform().position();
    // Compared byte by byte, which is stricter than ==: with nothing changed in between, the
    // second answer has to be the very same bits, not merely a close recomputation.
    EXPECT_EQ(std::memcmp(&got, &again, sizeof got), 0) << what;
  }
}

TEST_F(LifecycleTest, SiblingOrderCanBeChanged) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = GameObject::Create("a", parent);
  GameObject* b = GameObject::Create("b", parent);
  GameObject* c = GameObject::Create("c", parent);
  // From a, b, c this gives c, a, b, and moving a to the end gives c, b, a, so a ends at index 2.
  c->transform().SetAsFirstSibling();
  a->transform().SetAsLastSibling();
  EXPECT_EQ(parent->transform().GetChild(0), &c->transform());
  EXPECT_EQ(parent->transform().GetChild(1), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

// A lookup by base type finds the first component that is one, whichever is asked first; the answer for a
// type is remembered, so asking again about other types on the same objects must not mix them up.
struct Shape : Component {};
struct Square : Shape {};
struct Round : Component {};
// Not a Component, so a lookup for it cannot rest on the component hierarchy. The virtual
// destructor makes it polymorphic, which lets its type be tested at run time.
struct Clickable {
  virtual ~Clickable() = default;
};
struct RoundButton : Round, Clickable {};

TEST_F(LifecycleTest, ComponentLookupsFindTheFirstOfATypeOrItsSubtypes) {
  GameObject* a = GameObject::Create("a");
  auto* round = a->AddComponent<Round>();
  auto* square = a->AddComponent<Square>();
  auto* shape = a->AddComponent<Shape>();
  GameObject* b = GameObject::Create("b", a);
  auto* button = b->AddComponent<RoundButton>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    // The object holds both a Square and a plain Shape. The Square was added first and is a Shape
    // too, so it wins over the exact match.
    EXPECT_EQ(a->GetComponent<Shape>(), square);
    EXPECT_EQ(a->GetComponent<Square>(), square);
    EXPECT_EQ(a->GetComponent<Round>(), round);
    EXPECT_EQ(a->GetComponent<RoundButton>(), nullptr);
    EXPECT_EQ(b->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(b->GetComponent<Round>(), button);
    // Clickable is the second base, so its address inside the button can differ from the
    // Component's. The lookup has to return the adjusted pointer, which static_cast also yields.
    EXPECT_EQ(b->GetComponent<Clickable>(), static_cast<Clickable*>(button));
    EXPECT_EQ(a->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<RoundButton>(), button);
    std::vector<Shape*> shapes;
    a->GetComponentsInChildren(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{square, shape}));
    std::vector<Round*> rounds;
    a->GetComponentsInChildren(rounds);
    // The object's own components come before those of its children, so round on a precedes button
    // on b.
    EXPECT_EQ(rounds, (std::vector<Round*>{round, button}));
  }
}

class SceneTest : public LifecycleTest {};

TEST_F(SceneTest, LoadSceneReplacesObjectsButKeepsSurvivors) {
  engine->Scenes().Register("One",
                            [](Scene&) { GameObject::Create("one")->AddComponent<Recorder>()->id = "1"; });
  engine->Scenes().Register("Two", [](Scene&) { GameObject::Create("two"); });
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("One"));
  GameObject* keeper = GameObject::Create("keeper");
  // The keeper is made while "One" is active and would go with it; this call is what carries it
  // over the load below.
  engine->Scenes().DontDestroyOnLoad(keeper);
  Handle<GameObject> one = engine->Scenes().GetActiveScene()->FindRoot("one")->handle();

  engine->Scenes().LoadScene("Two");
  EXPECT_TRUE(one.IsValid()) << "a load takes effect at the end of the frame";
  Frames(1);
  EXPECT_FALSE(one.IsValid());
  EXPECT_EQ(engine->Scenes().GetActiveScene()->name(), "Two");
  EXPECT_NE(engine->Scenes().GetActiveScene()->FindRoot("two"), nullptr);
  EXPECT_TRUE(keeper->handle().IsValid());
  // Nothing in "Two" or on the keeper records calls, so the last entry must come from the old
  // scene's release.
  EXPECT_EQ(calls.back(), "1:OnDestroy");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWakesObjectsOnlyWhenActivated) {
  engine->Scenes().Register("Big",
                            std::vector<SceneBuildStep>{
                                [](Scene&) { GameObject::Create("a")->AddComponent<Recorder>()->id = "a"; },
                                [](Scene&) { GameObject::Create("b"); },
                                [](Scene&) { GameObject::Create("c"); },
                            });
  auto op = engine->Scenes().LoadSceneAsync("Big");
  std::vector<float> progress;
  while (!op->isDone()) {
    Frames(1);
    progress.push_back(op->progress());
    if (!op->isDone()) {
      EXPECT_TRUE(calls.empty()) << "objects of a scene still loading stay asleep";
    }
  }
  // Three build steps give four readings: progress is still below 1 after the third frame and
  // reaches 1 on the fourth, when the scene becomes active.
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_LT(progress[2], 1.0f);
  EXPECT_EQ(progress[3], 1.0f);
  EXPECT_EQ(engine->Scenes().GetActiveScene()->name(), "Big");
  // Waking waited until the whole scene was built, so the id set in the first step is already in
  // place. Start is absent because it belongs to a later frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnError) {
  EXPECT_FALSE(engine->Scenes().LoadSceneNow("Nowhere"));
  EXPECT_TRUE(log.ContainsError("Nowhere"));
  // The call still returns an operation, already done, so a loop that waits on isDone as in the
  // test above ends at once.
  EXPECT_TRUE(engine->Scenes().LoadSceneAsync("Nowhere")->isDone());
}

}  // namespace
