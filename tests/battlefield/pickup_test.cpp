// Timed pooled effects, the pick-up's flight to its counter, and drone plants arriving as slots free up.
#include <gmock/gmock.h>

#include "battlefield/spawnable_item.h"
#include "engine/ui/image.h"
#include "scenes/handling_prefabs.h"
#include "shell/smart_pool.h"
#include "tests/support/game_fixture.h"

namespace {

using Quorvane::Tools::SmartPool;

// Checks three things that run on timers or frames: pooled effects returning after their lifetime,
// a pick-up flying along a curve to its target, and drone plants waiting for a free slot. SetUp
// starts a game from a seeded record, so the tests can use the field and the pool at once. Effects
// and flights end by parking their object in the pool, which Parked reads. The restart test at the
// end has its own fixture, because it must seed a full grid before the game starts.
class PickupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SeedRecord(Veteran());
    StartGame();
  }
  // Looks only in the pool of the pick-up prefab, so it suits only objects spawned from that
  // prefab.
  bool Parked(GameObject* object) {
    return SmartPool::Instance()->PoolOf(&HandlingPrefabs::PickUp())->IsParked(object);
  }
};

TEST_F(PickupTest, ATimedEffectGoesBackToThePoolAfterItsLifetimeEvenUnderAnotherParent) {
  GamePlayResource* gpr = GamePlayResource::Instance();
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().SetPosition({1, 2, 0});
  // Asks for a life of 2 s under `holder`. The last argument puts the effect on its parent, so it
  // ends up at x = 1 and not at the 5 passed in.
  GameObject* effect = gpr->SpawnSomething(&HandlingPrefabs::PickUp(), {5, 5, 0}, 0, 2, holder, true);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().parent(), &holder->transform());
  EXPECT_FLOAT_EQ(effect->transform().position().x, 1) << "reset onto its parent";
  // Moving it under another parent must not cut its timer loose: it is still out at 1.9 s and
  // parked at 2.1 s.
  effect->transform().SetParent(&field->transform(), true);
  AdvanceReal(1.9);
  EXPECT_FALSE(Parked(effect));
  AdvanceReal(0.2);
  EXPECT_TRUE(Parked(effect));
}

TEST_F(PickupTest, AnEffectHandedBackEarlyAndSpawnedAgainKeepsItsNewLife) {
  GamePlayResource* gpr = GamePlayResource::Instance();
  GameObject* effect = gpr->SpawnSomething(&HandlingPrefabs::PickUp(), {}, 0, 1, nullptr, false);
  SmartPool::Instance()->Despawn(effect);
  // The first life of 1 s was cut short by the despawn. Its timer must not take the object back at
  // 1 s, in the middle of the new life of 5 s.
  GameObject* again = gpr->SpawnSomething(&HandlingPrefabs::PickUp(), {}, 0, 5, nullptr, false);
  // The test means something only if the pool hands out the same object again.
  ASSERT_EQ(again, effect);
  AdvanceReal(1.5);
  EXPECT_FALSE(Parked(again));
  AdvanceReal(4);
  EXPECT_TRUE(Parked(again));
}

TEST_F(PickupTest, TheFlightEndsAtItsDestinationAtAnySpeedAndFrameRate) {
  // Fast items overshoot the curve's end if its parameter runs past 1.
  for (float speed : {1.0f, 3.0f, 35.0f, 80.0f}) {
    SCOPED_TRACE(speed);
    GameObject* object = SmartPool::Instance()->Spawn(&HandlingPrefabs::PickUp(), {-3, -4, 0});
    auto* item = object->GetComponent<SpawnableItem>();
    int arrived = 0;
    item->StartCoroutine(item->IMove("icon_gem", 4, 8, speed, [&] { ++arrived; }));
    // At most 600 frames, so a flight that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 600 && !arrived; ++i) Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_LE(item->t, 1.0f);
    // Arrival counts within 0.3 of the target; the small extra allows for float rounding.
    EXPECT_LE(Vector3::Distance(object->transform().position(), {4, 8, 0}), 0.3f + 1e-4f);
    EXPECT_TRUE(Parked(object));
    EXPECT_EQ(item->Img->sprite, "icon_gem");
  }
}

TEST_F(PickupTest, TheCurveBendsToTheLeftOfTheStraightLine) {
  GameObject* object = SmartPool::Instance()->Spawn(&HandlingPrefabs::PickUp(), {0, -6, 0});
  auto* item = object->GetComponent<SpawnableItem>();
  item->StartCoroutine(item->IMove("icon_gold", 0, 8, 0.5f, nullptr));
  while (item->t == 0) Frames(1);
  // The path starts at x = 0 and ends at x = 0, so the midpoint is 0 and the control point must
  // lie left of -1.9.
  EXPECT_LT(item->controlPoint.x, (item->startPoint.x + 0) * 0.5f - 1.9f);
  float leftmost = 0;
  for (int i = 0; i < 200 && item->t < 1; ++i) {
    Frames(1);
    leftmost = std::min(leftmost, object->transform().position().x);
  }
  // The object itself must swing out too, not just the control point.
  EXPECT_LT(leftmost, -0.5f);
}

TEST_F(PickupTest, DronePlantsArriveAsSlotsFreeUp) {
  // Fills three of the five open slots, so of the four bought plants two land and two wait.
  for (int i = 0; i < 3; ++i) field->AddPlant(PlantShowUpType::Straight, 9, i, false);
  GD().DronePlantBought = 4;
  field->CheckGetDrone();
  EXPECT_EQ(GD().DronePlantBought, 2) << "two free slots, two pots now";
  EXPECT_TRUE(Slot(3)->CurrentPlant()->IsPot);
  EXPECT_EQ(Slot(4)->CurrentPlant()->Level, store->DroneLevelPlant());
  Slot(0)->CurrentPlant()->ThrowToTrash(true);
  AdvanceReal(0.25);
  EXPECT_EQ(GD().DronePlantBought, 1);
  EXPECT_NE(Slot(0)->CurrentPlant(), nullptr);
}

TEST_F(PickupTest, TheDroneComesOutAfterTwentyFiveSecondsOfGameTimeOnce) {
  Advance(24.9);
  EXPECT_FALSE(field->ShowDrone);
  Advance(0.2);
  EXPECT_TRUE(field->ShowDrone);
  // Cleared after the drone has come out, so a match below can only come from a second flight.
  log.Clear();
  Advance(10);
  EXPECT_FALSE(log.Contains("Drone flies over")) << "not again while it is out";
  field->ResetShowDrone();
  EXPECT_EQ(field->TimeShowDrone, 0);
}

}  // namespace

namespace {

// Has no SetUp of its own, as the test must write its record before the first StartGame.
class DroneRestartTest : public GameTest {};

TEST_F(DroneRestartTest, PendingDroneDeliveriesSurviveARestart) {
  GameData gd = Veteran();
  for (int i = 0; i < 5; ++i) gd.GridPlant[static_cast<size_t>(i)] = 2;  // a full grid: nothing can land
  SeedRecord(gd);
  StartGame();
  GD().DronePlantBought = 2;
  store->Save(false);
  // The saved text is carried over by hand: it is read before the engine is replaced and put back
  // before the second StartGame, which loads it.
  std::string saved = GamePrefs::GetString(Constants::PP_PLAYER_DATA);

  StartEngine();
  InstallGame(*engine);
  GamePrefs::SetString(Constants::PP_PLAYER_DATA, saved);
  GamePrefs::SetInt(Constants::PP_NEW_USER_LAB, 1);
  StartGame();
  EXPECT_EQ(GD().DronePlantBought, 2);
  // Frees one slot, so one of the two waiting plants lands and the other goes on waiting.
  Slot(0)->CurrentPlant()->ThrowToTrash(true);
  AdvanceReal(0.25);
  EXPECT_EQ(GD().DronePlantBought, 1) << "one delivery landed on the freed slot";
  ASSERT_NE(Slot(0)->CurrentPlant(), nullptr);
  EXPECT_TRUE(Slot(0)->CurrentPlant()->IsPot);
}

}  // namespace
