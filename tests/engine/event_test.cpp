// Events: order of delivery, listeners bound to an owner's life, connections that end with their holder,
// and changes to the list while it is being delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Listener : Component {};

class EventTest : public EngineTest {
 protected:
  Event<int> event;
  std::vector<std::string> calls;
};

TEST_F(EventTest, ListenersRunInTheOrderTheyWereAdded) {
  event.AddListener([this](int v) { calls.push_back("a" + std::to_string(v)); });
  auto* owner = GameObject::Create("owner")->AddComponent<Listener>();
  event.AddListener(owner, [this](int v) { calls.push_back("b" + std::to_string(v)); });
  Connection c = event.Connect([this](int v) { calls.push_back("c" + std::to_string(v)); });
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7"}));
}

// How a listener's life can end, and whether the event still calls it afterwards.
TEST_F(EventTest, AListenerWhoseLifeEndedIsNeverCalled) {
  struct Case {
    const char* name;
    bool ownerDestroyed, connectionDropped, connectionDisconnected;
  };
  for (const Case& k :
       {Case{"owner destroyed", true, false, false}, Case{"connection dropped", false, true, false},
        Case{"connection disconnected", false, false, true}}) {
    SCOPED_TRACE(k.name);
    Event<int> e;
    int bound = 0, held = 0;
    auto* owner = GameObject::Create("owner")->AddComponent<Listener>();
    e.AddListener(owner, [&bound](int) { ++bound; });
    auto connection = std::make_unique<Connection>(e.Connect([&held](int) { ++held; }));
    e.Invoke(1);
    if (k.ownerDestroyed) {
      GameObject::Destroy(&owner->gameObject());
      Frames(1);
    }
    if (k.connectionDropped) connection.reset();
    if (k.connectionDisconnected) connection->Disconnect();
    e.Invoke(2);
    EXPECT_EQ(bound, k.ownerDestroyed ? 1 : 2);
    EXPECT_EQ(held, k.connectionDropped || k.connectionDisconnected ? 1 : 2);
    EXPECT_EQ(e.ListenerCount(), 1u);
  }
}

TEST_F(EventTest, AConnectionMayOutliveItsEvent) {
  Connection connection;
  {
    Event<> e;
    connection = e.Connect([] {});
    EXPECT_TRUE(connection.Connected());
  }
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // nothing left to do, and nothing to crash on
}

TEST_F(EventTest, ChangesDuringDeliveryTakeEffectSafely) {
  Connection second;
  event.AddListener([&](int) {
    calls.push_back("first");
    second.Disconnect();                                          // removed before its turn: skipped
    event.AddListener([this](int) { calls.push_back("late"); });  // waits for the next delivery
  });
  second = event.Connect([this](int) { calls.push_back("second"); });
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventTest, AListenerThatThrowsEndsTheDeliveryAndTheListStaysUsable) {
  Connection gone = event.Connect([this](int) { calls.push_back("gone"); });
  event.AddListener([&](int) {
    gone.Disconnect();
    throw std::runtime_error("listener broke");
  });
  event.AddListener([this](int) { calls.push_back("after"); });
  EXPECT_THROW(event.Invoke(0), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"gone"}));
  EXPECT_EQ(event.ListenerCount(), 2u);  // the disconnected one is gone once delivery unwound
}

}  // namespace
