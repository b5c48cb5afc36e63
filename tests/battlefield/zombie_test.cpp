// Zombies: set-up from the tables, walking time, pay on death, damage numbers, skill effects, the path.
#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

#include "battlefield/enemy_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/game_object.h"
#include "scenes/gameplay_layout.h"
#include "scenes/zombie_path.h"
#include "shell/smart_pool.h"
#include "tests/battlefield/fight_fixture.h"

namespace {

// Drives zombies through the fight fixture's field, store and log: a stage is started, a zombie is
// spawned or taken from the live list, then hit, slowed or left to walk while its public fields
// are checked. Tests that loop over cases tear the fixture down and set it up again between them.
class ZombieTest : public FightTest {
 protected:
  // Relies on SpawnEnemy adding the new zombie at the end of the live list, because a started
  // stage already holds one.
  EnemyController* Spawn(EnemyType type) {
    field->SpawnEnemy(type);
    return Live().back();
  }
};

TEST_F(ZombieTest, WalkingTimeFollowsTheStageMultiplier) {
  struct Case {
    int stage;
    EnemyType type;
    double seconds;
  };
  // On stage 0 the time is 3.5 * 15 = 52.5 s. Dividing 3.5 by 1.3 gives about 40.4 s on stage 1,
  // and by 1.15 cubed about 34.5 s on stage 3.
  for (Case c : {Case{0, EnemyType::Enemy, 52.5}, Case{1, EnemyType::Enemy, 3.5 / 1.3f * 15},
                 Case{3, EnemyType::Enemy, 3.5f / powf(1.15f, 3) * 15}, Case{4, EnemyType::Boss, 65.625}}) {
    SCOPED_TRACE(c.stage);
    StartAt(c.stage);
    EnemyController* enemy = Spawn(c.type);
    // Speed is a time, not a rate: the walk lasts Speed * 15 seconds, so a larger value means a
    // slower zombie.
    EXPECT_NEAR(enemy->Speed * 15, c.seconds, 1e-3);
    EXPECT_NEAR(enemy->TMove.Duration(), c.seconds, 1e-3);
    if (c.stage == 0) {
      EXPECT_EQ(enemy->HP, 100.0);
      EXPECT_EQ(enemy->transform().localScale().x, 0.7f);
      EXPECT_EQ(enemy->CurrentWaypoint, 0);
    }
    // Each case needs a fresh field. The last pass leaves the fixture set up again, ready for the
    // framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ZombieTest, AMinibossPaysNothingOnTheFirstStageOfAGroupAndDoubleWithDoubleRich) {
  struct Case {
    int stage;
    bool doubleRich;
    double gold;
  };
  for (Case c : {Case{5, false, 0}, Case{6, false, 2400}, Case{6, true, 4800}}) {
    SCOPED_TRACE(c.gold);
    StartAt(c.stage);
    GD().DoubleRiching = c.doubleRich;
    // Only the difference is compared, so the balance the stage starts with does not matter.
    const double before = store->Gold();
    Kill(Spawn(EnemyType::MiniBoss));
    EXPECT_EQ(store->Gold() - before, c.gold);
    TearDown();
    SetUp();
  }
}

TEST_F(ZombieTest, DeathCountsTheKillLeavesTheListAndDamageAfterDeathCountsNothing) {
  StartAt(0);
  EnemyController* enemy = Live()[0];
  enemy->DealDamage(60, false);
  EXPECT_EQ(enemy->HP, 40.0);
  EXPECT_EQ(field->TotalDamage, 60.0);
  enemy->DealDamage(40, false);
  EXPECT_TRUE(enemy->dead);
  EXPECT_EQ(enemy->CurrentWaypoint, -1);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(field->CurrentEnemyKilled(), 1);
  EXPECT_FALSE(enemy->gameObject().activeSelf()) << "back in the pool";
  // The pointer is still usable because death deactivates the zombie for reuse. A late hit must
  // not count a second kill.
  enemy->DealDamage(10, false);
  EXPECT_EQ(field->CurrentEnemyKilled(), 1);
}

TEST_F(ZombieTest, AnErrorWhileDyingIsLoggedAndTheKillStillCounts) {
  StartAt(0);
  EnemyController* enemy = Live()[0];
  // Paying the kill reaches the gold listeners; one that fails must not stop the wave.
  store->OnGoldChange.AddListener([] { throw std::runtime_error("counter broke"); });
  // Exactly the HP left, so one hit kills and the payment runs the throwing listener.
  enemy->DealDamage(enemy->HP, false);
  EXPECT_TRUE(log.ContainsError("Enemy die error"));
  EXPECT_TRUE(log.ContainsError("counter broke"));
  EXPECT_EQ(field->CurrentEnemyKilled(), 1);
  EXPECT_FALSE(enemy->gameObject().activeSelf()) << "back in the pool";
}

TEST_F(ZombieTest, HitsWithinAQuarterSecondShowOneNumberButBothLowerTheBar) {
  StartAt(0);
  EnemyController* enemy = Live()[0];
  // Moves the clock off zero, so the time stored by the first hit can be told from an unset one.
  Advance(0.5);
  enemy->DealDamage(10, false);
  const float first = enemy->TimeShowTextDamage;
  EXPECT_GT(first, 0);
  Advance(0.1);
  enemy->DealDamage(10, true);
  EXPECT_EQ(enemy->TimeShowTextDamage, first);
  EXPECT_EQ(enemy->HP, 80.0);
  // Now 0.3 s after the number shown but only 0.2 s after the second hit: the window runs from the
  // last number shown, not from the last hit.
  Advance(0.2);
  enemy->DealDamage(10, true);
  EXPECT_GT(enemy->TimeShowTextDamage, first);
}

TEST_F(ZombieTest, TheLastSkillEffectWinsAndLastsOneSecond) {
  StartAt(0);
  EnemyController* enemy = Live()[0];
  enemy->Stun();
  EXPECT_EQ(enemy->TMove.timeScale(), 0.0f);
  AdvanceReal(0.5);
  enemy->SlowDown();
  EXPECT_EQ(enemy->TMove.timeScale(), 0.5f);
  EXPECT_EQ(enemy->Material, "freeze");
  // The clock is at 1.4 s. The stun's undo was due at 1.0 and would have restored full speed; the
  // slow-down's own undo is due at 1.5, which the next step passes.
  AdvanceReal(0.9);
  EXPECT_EQ(enemy->TMove.timeScale(), 0.5f) << "the stun's undo was dropped";
  AdvanceReal(0.15);
  EXPECT_EQ(enemy->TMove.timeScale(), 1.0f);
  EXPECT_EQ(enemy->Material, "default");
}

TEST_F(ZombieTest, TheSlowDownBoosterHalvesWalkersAndStartsNewOnesSlow) {
  StartAt(0);
  EnemyController* walking = Live()[0];
  GD().SlowDowning = true;
  walking->SlowBoost();
  EXPECT_EQ(walking->TMove.timeScale(), 0.5f);
  EnemyController* fresh = Spawn(EnemyType::Enemy);
  EXPECT_EQ(fresh->TMove.timeScale(), 0.5f);
  // 3.5 is the Speed of a stage 0 zombie, so the legs keep pace with the walk; the booster then
  // halves the result to about 0.69.
  EXPECT_FLOAT_EQ(fresh->SkeEnemy->timeScale, 4 / 3.5f * 1.2f * 0.5f);
  GD().SlowDowning = false;
  walking->UnslowBoost();
  EXPECT_EQ(walking->TMove.timeScale(), 1.0f);
}

TEST_F(ZombieTest, TheTurnAtWaypointThirteenFlipsTheZombieAndBringsItToTheFront) {
  StartAt(0);
  EnemyController* enemy = Live()[0];
  RunUntil([&] { return enemy->CurrentWaypoint >= 6; }, 30);
  EXPECT_TRUE(enemy->gameObject().overrideSorting);
  EXPECT_EQ(enemy->gameObject().sortingOrder, 6);
  RunUntil([&] { return enemy->CurrentWaypoint >= 13; }, 30);
  // The order drops from 6 to 4 at the turn, while the flip is made on the skeleton's transform
  // and not on the zombie's own.
  EXPECT_EQ(enemy->gameObject().sortingOrder, 4);
  EXPECT_EQ(enemy->SkeEnemy->transform().localScale().x, -1.0f);
  EXPECT_EQ(enemy->transform().GetSiblingIndex(),
            static_cast<int>(field->EnemyPool->gameObject().children().size()) - 1);
}

// The reach table is hand-tuned, not circular: check the layout only loosely against it.
TEST(ZombiePathTest, EachSlotReachesWaypointsNearItAndMostlyNotFarOnes) {
  const auto& ranges = BuiltinBalanceDocuments().PlantRanges;
  // Must stop the test on failure, since the loop below indexes twelve entries.
  ASSERT_EQ(ranges.size(), 12u);
  const auto& points = ZombiePath::Waypoints();
  for (int slot = 0; slot < 12; ++slot) {
    SCOPED_TRACE(slot);
    Vector3 at = GameplayLayout::SlotPosition(slot);
    double in = 0, out = 0;
    int inCount = 0, outCount = 0;
    for (int w = 0; w < ZombiePath::kWaypointCount; ++w) {
      const Vector3 p = points[static_cast<size_t>(w)];
      const double d = std::hypot(p.x - at.x, p.y - at.y);
      const auto& avail = ranges[static_cast<size_t>(slot)].Avail;
      if (std::find(avail.begin(), avail.end(), w) != avail.end()) {
        EXPECT_LT(d, 9.0) << "waypoint " << w;
        in += d, ++inCount;
      } else {  // out of reach
        out += d, ++outCount;
      }
    }
    // A slot that reaches every waypoint has no far ones to average, and dividing by zero would
    // spoil the comparison.
    if (outCount > 0) {
      EXPECT_LT(in / inCount, out / outCount);
    }
  }
  // Outside the grid, inside the view.
  for (const Vector3& p : points) {
    EXPECT_LE(std::abs(p.x), 5.4f);
    EXPECT_LE(std::abs(p.y), 9.6f);
    // Every waypoint must leave the rectangle x -3.3 to 3.3, y -5.0 to 3.6 on at least one side:
    // (0, 0) would fail, (4, 0) passes.
    EXPECT_TRUE(std::abs(p.x) > 3.3f || p.y > 3.6f || p.y < -5.0f);
  }
}

}  // namespace
