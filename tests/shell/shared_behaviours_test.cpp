// Singleton bases, controller accessors, the event bus, swipe recognition and random picks.
#include <algorithm>

#include "player/data_manager.h"
#include "shell/ox_event_manager.h"
#include "shell/ox_maths.h"
#include "shell/singleton.h"
#include "shell/swipe_zone.h"
#include "tests/support/engine_fixture.h"

using namespace Quorvane::Tools;

namespace {

// Checks what the game's components share: singleton bases, the typed event bus, swipe recognition
// and random picks without repeats. The singleton kinds differ in what happens to two instances:
// SingletonCore keeps both and answers with the last to wake, PersistentSingleton keeps the first,
// and PersistentHumbleSingleton keeps the newest. Swipes arrive through the event bus, so the
// swipe tests cover both. Instances and subscriptions are reached through static calls, which is
// why some tests start a new engine or reset the bus.
struct Controller : SingletonCore<Controller> {
  int awakes = 0;
  void Awake() override { ++awakes; }
};
struct Keeper : PersistentSingleton<Keeper> {};
struct Humble : PersistentHumbleSingleton<Humble> {};

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, TheComponentThatWokeLastIsReturnedAndBothStay) {
  auto* first = GameObject::Create("first")->AddComponent<Controller>();
  auto* second = GameObject::Create("second")->AddComponent<Controller>();
  Frames(1);
  EXPECT_EQ(Controller::Instance(), second);
  EXPECT_FALSE(first->IsDestroyed());
  EXPECT_EQ(first->awakes, 1) << "a subclass's own Awake still runs";
}

TEST_F(SingletonTest, AMissingControllerIsAnErrorNotABlankOne) {
  EXPECT_THROW(CoreBehaviour::dm(), Quorvane::Tools::MissingController);
  EXPECT_TRUE(log.ContainsError("Missing controller: DataManager is not in the scene"));
  EXPECT_EQ(engine->FindObjectsOfType<DataManager>().size(), 0u);
  // Find is the quiet lookup: it answers null where the accessor above logs an error and throws.
  EXPECT_EQ(DataManager::Find(), nullptr);
  log.Clear();  // the error was the point here
}

TEST_F(SingletonTest, APersistentKindMakesItselfOnce) {
  Keeper* made = Keeper::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Keeper::Instance(), made);
  EXPECT_EQ(engine->FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, LookupFindsAnActiveInstanceInTheScene) {
  GameObject* object = GameObject::Create("scene controller");
  object->SetActive(false);
  auto* c = object->AddComponent<Controller>();
  object->SetActive(true);
  EXPECT_EQ(Controller::Instance(), c);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedAtTheNextLookup) {
  auto* c = GameObject::Create("c")->AddComponent<Controller>();
  auto* d = GameObject::Create("d")->AddComponent<Controller>();
  ASSERT_EQ(Controller::Instance(), d);
  // The instance that held the place goes away, so the lookup has to fall back on the one still in
  // the scene instead of returning a stale pointer.
  GameObject::Destroy(&d->gameObject());
  Frames(1);
  EXPECT_EQ(Controller::Instance(), c);
}

TEST_F(SingletonTest, ANewEngineContextForgetsTheOldInstance) {
  auto* old = GameObject::Create("old")->AddComponent<Controller>();
  ASSERT_EQ(Controller::Instance(), old);
  // The engine is replaced while the old component is still the remembered instance. From here on
  // that pointer belongs to a scene that no longer exists, so neither the test nor the lookup may
  // use it.
  StartEngine();
  EXPECT_EQ(engine->FindObjectOfType<Controller>(), nullptr);
  EXPECT_EQ(Controller::Find(), nullptr);
  auto* fresh = GameObject::Create("fresh")->AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance(), fresh);
  EXPECT_EQ(fresh->awakes, 1);
}

TEST_F(SingletonTest, PersistentSingletonKeepsTheFirstAndSurvivesLoads) {
  engine->Scenes().Register("Next", [](Scene&) {});
  auto* first = GameObject::Create("first")->AddComponent<Keeper>();
  GameObject::Create("second")->AddComponent<Keeper>();
  Frames(1);
  EXPECT_EQ(engine->FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_TRUE(first->_enabled);
  engine->Scenes().LoadScene("Next");
  Frames(1);
  // Instance would make a new Keeper if none were left, so only the comparison with the first one
  // proves that it survived the load.
  EXPECT_EQ(Keeper::Instance(), first);
}

TEST_F(SingletonTest, PersistentHumbleSingletonKeepsTheNewest) {
  GameObject::Create("old")->AddComponent<Humble>();
  // Half a second between the two gives them clearly different ages.
  AdvanceReal(0.5);
  auto* newer = GameObject::Create("new")->AddComponent<Humble>();
  Frames(1);
  auto all = engine->FindObjectsOfType<Humble>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], newer);
  EXPECT_EQ(Humble::Instance(), newer);
}

struct SwipeListener : OxEventListener<OxSwipeEvent> {
  std::vector<OxSwipeEvent> seen;
  void OnEvent(const OxSwipeEvent& e) override { seen.push_back(e); }
};

class SwipeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zone = GameObject::Create("zone")->AddComponent<SwipeZone>();
    zone->ZonePressed.AddListener([this] { ++presses; });
    OxEventManager::AddListener<OxSwipeEvent>(&listener);
  }
  // Presses at one point and releases at the other, with no time passing in between.
  void Swipe(Vector2 from, Vector2 to) {
    PointerEventData down, up;
    down.position = from;
    up.position = to;
    zone->OnPointerDown(down);
    zone->OnPointerUp(up);
  }
  SwipeZone* zone = nullptr;
  SwipeListener listener;
  int presses = 0;
};

TEST_F(SwipeTest, ShortMovesRaiseNothingAndTinyOnesArePresses) {
  // 40 units is too far for a press and too short for a swipe, so nothing happens. The 8 units
  // below count as a press, and the 100 units of the next test as a swipe.
  Swipe({100, 100}, {140, 100});
  EXPECT_TRUE(listener.seen.empty());
  EXPECT_EQ(presses, 0);
  Swipe({100, 100}, {108, 100});
  EXPECT_EQ(presses, 1);
}

TEST_F(SwipeTest, DirectionsFollowTheAngle) {
  struct Case {
    Vector2 delta;
    OxPossibleSwipeDirections direction;
    float angle;
  };
  // Angles run counter-clockwise from the right and stay positive, so straight down is 270 and not
  // -90. The last row lies just under the diagonal, at atan(99/100) = 44.71 degrees, and still
  // counts as Right.
  for (const Case& c : {Case{{0, -100}, OxPossibleSwipeDirections::Down, 270},
                        Case{{0, 100}, OxPossibleSwipeDirections::Up, 90},
                        Case{{-100, 0}, OxPossibleSwipeDirections::Left, 180},
                        Case{{100, 0}, OxPossibleSwipeDirections::Right, 0},
                        Case{{100, 99}, OxPossibleSwipeDirections::Right, 44.71f}}) {
    listener.seen.clear();
    Swipe({500, 500}, Vector2{500, 500} + c.delta);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].SwipeDirection, c.direction);
    EXPECT_NEAR(listener.seen[0].SwipeAngle, c.angle, 0.01);
    EXPECT_NEAR(listener.seen[0].SwipeLength, c.delta.magnitude(), 1e-3);
  }
}

TEST_F(SwipeTest, EnteringAndLeavingCountOnlyOutsideMouseMode) {
  PointerEventData in, out;
  // Entering and leaving stand in for press and release here: 200 units upwards make one swipe. In
  // mouse mode the same pair adds nothing, so the count stays at one.
  in.position = {0, 0};
  out.position = {0, 200};
  zone->OnPointerEnter(in);
  zone->OnPointerExit(out);
  EXPECT_EQ(listener.seen.size(), 1u);
  zone->MouseMode = true;
  zone->OnPointerEnter(in);
  zone->OnPointerExit(out);
  EXPECT_EQ(listener.seen.size(), 1u);
}

TEST(EventBusTest, DeliversInRegistrationOrderAndAListenerExceptionReachesTheCaller) {
  struct Recorder : OxEventListener<OxGameEvent> {
    std::vector<std::string>* log;
    std::string id;
    bool fail = false;
    void OnEvent(const OxGameEvent& e) override {
      // The entry is written before the throw, so the log also shows a listener that failed.
      log->push_back(id + e.EventName);
      if (fail) throw std::runtime_error("listener failed");
    }
  };
  // The bus is static and this test has no fixture, so listeners left by other tests are dropped
  // first.
  OxEventManager::Reset();
  std::vector<std::string> log;
  Recorder a, b, c;
  a.log = b.log = c.log = &log;
  a.id = "a";
  b.id = "b";
  c.id = "c";
  b.fail = true;
  OxEventManager::AddListener<OxGameEvent>(&a);
  OxEventManager::AddListener<OxGameEvent>(&b);
  // Registered twice on purpose: the single RemoveListener below must be enough to silence it.
  OxEventManager::AddListener<OxGameEvent>(&b);
  OxEventManager::AddListener<OxGameEvent>(&c);
  EXPECT_TRUE(OxEventManager::SubscriptionExists(typeid(OxGameEvent), &b));
  EXPECT_FALSE(OxEventManager::SubscriptionExists(typeid(OxSwipeEvent), &b));
  EXPECT_THROW(OxEventManager::TriggerEvent(OxGameEvent{"!"}), std::runtime_error);
  // The exception ends the delivery at b, so c, which registered after it, is not reached.
  EXPECT_EQ(log, (std::vector<std::string>{"a!", "b!"}));
  OxEventManager::RemoveListener<OxGameEvent>(&b);
  log.clear();
  OxEventManager::TriggerEvent(OxGameEvent{"?"});
  EXPECT_EQ(log, (std::vector<std::string>{"a?", "c?"}));
  // The recorders are local variables, so the bus has to let go of their pointers before they go
  // out of scope.
  OxEventManager::Reset();
}

class OxMathsTest : public EngineTest {};

TEST_F(OxMathsTest, RandomPicksAreDistinctAndLeaveTheRestInTheSource) {
  std::vector<int> source{1, 2, 3, 4};
  // The source is changed by the call: two of its four items move to the result and two stay
  // behind.
  std::vector<int> picked = OxMaths::GetRandomNoDuplicate(source, 2);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_NE(picked[0], picked[1]);
  EXPECT_EQ(source.size(), 2u);
  for (int p : picked) EXPECT_EQ(std::count(source.begin(), source.end(), p), 0);
  EXPECT_TRUE(OxMaths::GetRandomNoDuplicate(source, 0).empty());
  EXPECT_TRUE(OxMaths::GetRandomNoDuplicate(source, -3).empty());
}

TEST_F(OxMathsTest, AskingForMoreThanTheDistinctItemsReturnsEachOnce) {
  // Three of the four items are equal, which leaves two distinct values to pick although five are
  // asked for. The picks come in random order and are sorted before the comparison.
  std::vector<int> source{7, 7, 8, 7};
  std::vector<int> picked = OxMaths::GetRandomNoDuplicate(source, 5);
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<int>{7, 8}));
}

TEST_F(OxMathsTest, PicksAreReproducibleUnderASeed) {
  auto draw = [this](uint64_t seed) {
    // A new engine with the given seed starts the random sequence afresh; without it the second
    // draw would continue where the first stopped.
    StartEngine({}, seed);
    std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9};
    return OxMaths::GetRandomNoDuplicate(source, 5);
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

}  // namespace
