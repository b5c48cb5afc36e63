// Plants shooting: the firing rhythm, target choice by reach, bullets and skills, anchors in turn, and
// the same fight at different frame rates.
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battlefield/angle.h"
#include "battlefield/bullet.h"
#include "battlefield/enemy_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "shell/smart_pool.h"
#include "tests/battlefield/fight_fixture.h"

namespace {

// Starts the real game, plants one shooter and checks what its firing, target choice, bullets and
// skill rolls do to live zombies. Plant begins the stage and returns a plant whose skill never
// triggers, so damage stays predictable, and First gives the first zombie in the live list. Some
// tests leave the firing routine running and wait with RunUntil. Those that need one controlled
// shot stop CShootEnemy, set the target and call OnAttackEvent themselves. The last tests cover
// the angle convention and the walking time at several frame rates.
class ShootingTest : public FightTest {
 protected:
  // Stage 0 with one plant of `level` on `slot`; the first zombie is walking.
  PlantController* Plant(int level, int slot, int stage = 0) {
    // Must come first: it starts the game and runs the half second until the stage is under way,
    // and the plant is then added to that running field.
    StartAt(stage);
    PlantController* plant = field->AddPlant(PlantShowUpType::Straight, level, slot, false);
    plant->SkillChance = 0;  // rolls only where a test asks for them
    return plant;
  }
  // Null while no zombie is alive, so a test that depends on one being there has to check or wait.
  EnemyController* First() { return Live().empty() ? nullptr : Live()[0]; }
};

TEST_F(ShootingTest, ALevelZeroPlantShootsOncePerSecondAndEachBulletDealsFive) {
  PlantController* plant = Plant(0, 4);
  EnemyController* enemy = First();
  ASSERT_NE(enemy, nullptr);
  RunUntil([&] { return enemy->HP < 100; }, 3);
  EXPECT_EQ(enemy->HP, 95.0);
  EXPECT_EQ(plant->CurrentTargetEnemy, enemy);

  // Finds attack starts by watching the animation clock: a start is a frame whose attack time is
  // lower than on the frame before. Times of 0.3, 0.5 and 0.02 give a start at the third.
  auto attackStarts = [&](double seconds) {
    std::vector<double> starts;
    float last = 1e9f;
    const double end = engine->GetTime().time + seconds;
    while (engine->GetTime().time < end) {
      engine->RunFrame();
      const std::string& name = plant->SkePlant->AnimationName();
      const float t = plant->SkePlant->AnimationTime();
      if (name.rfind("atk", 0) == 0 && t < last) starts.push_back(engine->GetTime().time);
      // Outside an attack the last time is set very high, so the first frame of the next attack
      // always counts as a start.
      last = name.rfind("atk", 0) == 0 ? t : 1e9f;
    }
    return starts;
  };
  std::vector<double> calm = attackStarts(3.5);
  ASSERT_GE(calm.size(), 3u);
  for (size_t i = 1; i < calm.size(); ++i) EXPECT_NEAR(calm[i] - calm[i - 1], 1.0, 1e-6);
  plant->Angrying = true;
  std::vector<double> angry = attackStarts(2.1);
  ASSERT_GE(angry.size(), 3u);
  // Begins with the second gap, so that a wait already running when the plant turned angry does
  // not count against the halved interval.
  for (size_t i = 2; i < angry.size(); ++i) EXPECT_NEAR(angry[i] - angry[i - 1], 0.5, 1e-6);
}

TEST_F(ShootingTest, ADoubleDamageSkillDoublesTheHitAndTheChanceIsAPercentRoll) {
  PlantController* plant = Plant(1, 4);
  ASSERT_EQ(plant->SkillType, PlantSkillType::Double);
  // A chance of 100 lets each roll from 0 to 99 succeed, so the first hit must be doubled.
  plant->SkillChance = 100;
  EnemyController* enemy = First();
  // Stops on the first frame with lost health, so the difference below is the damage of a single
  // hit.
  RunUntil([&] { return enemy->HP < enemy->Data.HP; }, 4);
  EXPECT_EQ(enemy->Data.HP - enemy->HP, 2 * plant->PlantData.Damage);
  EXPECT_EQ(enemy->Material, "glow");
}

TEST_F(ShootingTest, ASkillChanceOfFiveAndAHalfTakesTheRollsZeroToFive) {
  PlantController* plant = Plant(1, 4);  // double damage
  // With the routine stopped, the only bullets are those released by hand in the loop.
  plant->CShootEnemy.Stop();
  plant->SkillChance = 5.5f;
  const double damage = plant->PlantData.Damage;
  EnemyController* enemy = First();
  // For each roll 0 to 99, a seed whose first gameplay draw from 0..99 is that roll.
  std::map<int, uint64_t> seedOf;
  // Tries seeds in turn and keeps the first one found for each roll; repeats are ignored by
  // try_emplace. The map is ordered by roll, so the results below come out ascending.
  for (uint64_t seed = 1; seedOf.size() < 100; ++seed) seedOf.try_emplace(Rng(seed).Range(0, 100), seed);
  std::vector<int> doubled;
  for (auto [roll, seed] : seedOf) {
    plant->CurrentTargetEnemy = enemy;
    plant->OnAttackEvent("onatk");
    Bullet* bullet = engine->FindObjectOfType<Bullet>();
    ASSERT_NE(bullet, nullptr);
    // Refilled before each hit, so the zombie survives all hundred and the damage is measured from
    // full health.
    enemy->HP = enemy->Data.HP;
    // Seeded right before the hit, because the skill roll has to be the first draw. Any random
    // draw in between would shift the roll.
    Random::InitState(seed);
    bullet->BulletDone();
    const double dealt = enemy->Data.HP - enemy->HP;
    ASSERT_TRUE(dealt == damage || dealt == 2 * damage) << roll << ": " << dealt;
    if (dealt == 2 * damage) doubled.push_back(roll);
  }
  // A roll wins when it is below the chance: 5 is below 5.5 and 6 is not. That makes six winning
  // rolls out of a hundred, not five.
  EXPECT_EQ(doubled, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ShootingTest, TheCornerSlotLetsGoOfAZombiePastItsReachButItsBulletStillHits) {
  PlantController* plant = Plant(0, 9);
  EnemyController* enemy = First();
  RunUntil([&] { return enemy->CurrentWaypoint >= 4; }, 20);
  EXPECT_LT(enemy->HP, 100.0) << "shot while in reach";
  RunUntil([&] { return enemy->CurrentWaypoint == 5; }, 5);
  EXPECT_FALSE(plant->InReach(enemy));
  EXPECT_NE(plant->GetAvailEnemy(), enemy);
  // Longer than the one second between shots, so the plant has had to choose a target again.
  Advance(1.1);
  EXPECT_NE(plant->CurrentTargetEnemy, enemy) << "the next shot goes to a younger zombie";
}

TEST_F(ShootingTest, TheOldestZombieInReachIsTheTarget) {
  PlantController* plant = Plant(0, 4);
  Advance(4.1);
  ASSERT_EQ(Live().size(), 3u);
  EXPECT_EQ(plant->GetAvailEnemy(), Live()[0]);
  Live()[0]->Stun();
  // The zombie stays in the live list with only its flag changed, so the flag alone must make the
  // search pass on to the second entry.
  Live()[0]->dead = true;  // dead zombies are skipped
  EXPECT_EQ(plant->GetAvailEnemy(), Live()[1]);
  Live()[0]->dead = false;
}

TEST_F(ShootingTest, BulletsFlyingAtAZombieThatDiesReturnWithoutDamage) {
  Plant(0, 3);
  EnemyController* enemy = First();
  Bullet* bullet = nullptr;
  // The predicate also stores the bullet it finds, so the pointer is set by the time the wait
  // ends.
  RunUntil([&] { return (bullet = engine->FindObjectOfType<Bullet>()) != nullptr; }, 4);
  ASSERT_NE(bullet, nullptr);
  // A pooled object lives on after it is returned, so a plain pointer could not show the return.
  // The handle turns invalid when this use of the object ends.
  Handle<GameObject> flight = bullet->gameObject().handle();
  Kill(enemy);
  // The same pooled object comes back as a new zombie: the old bullet must not hit it.
  field->SpawnEnemy(EnemyType::Enemy);
  EnemyController* next = Live().back();
  Frames(2);
  EXPECT_FALSE(flight.IsValid()) << "back in the pool";
  EXPECT_EQ(next->HP, next->Data.HP);
}

TEST_F(ShootingTest, ABulletKeepsItsPlantsSpeedAndDamageAfterThePlantIsReused) {
  PlantController* plant = Plant(0, 4);
  plant->CShootEnemy.Stop();
  plant->SpeedBullet = 3;
  EnemyController* enemy = First();
  plant->CurrentTargetEnemy = enemy;
  plant->OnAttackEvent("onatk");
  Bullet* bullet = engine->FindObjectOfType<Bullet>();
  ASSERT_NE(bullet, nullptr);

  // Thrown away mid-flight; the pool hands the same object out again as a stronger plant.
  plant->ThrowToTrash(false);
  PlantController* reused = field->AddPlant(PlantShowUpType::Straight, 5, 4, false);
  // The test only means something if the pool gives back the same object, as a different one could
  // not disturb the bullet.
  ASSERT_EQ(reused, plant);
  reused->CShootEnemy.Stop();
  // The stronger level must deal something other than 5, or damage wrongly taken from the reused
  // plant would go unnoticed.
  ASSERT_NE(reused->PlantData.Damage, 5.0);

  const Vector3 before = bullet->transform().position();
  Frames(1);
  const Vector3 after = bullet->transform().position();
  const float moved = Vector2{after.x - before.x, after.y - before.y}.magnitude();
  // The distance covered in one frame, depth left out, must match the old speed of 3: a frame of
  // 1/60 s gives 0.05 units.
  EXPECT_NEAR(moved, 3 * Time::deltaTime(), 1e-4) << "still at the speed it was fired with";
  RunUntil([&] { return enemy->HP < enemy->Data.HP; }, 10);
  EXPECT_EQ(enemy->Data.HP - enemy->HP, 5.0) << "the damage of the level that fired";
}

TEST_F(ShootingTest, ABulletFromThePoolTakesTheSpriteAndSizeOfTheLevelFiringIt) {
  PlantController* plant = Plant(0, 4);
  plant->CShootEnemy.Stop();
  plant->PlantData.Damage = 0;  // the zombie outlives every shot
  EnemyController* enemy = First();
  Bullet* first = nullptr;
  // The same pooled bullet, fired again at the same level, at heavier and lighter bands, and at another
  // level of the band it has.
  for (int level : {0, 0, 25, 25, 3, 7, 69}) {
    SCOPED_TRACE(level);
    plant->Level = level;
    plant->CurrentTargetEnemy = enemy;
    plant->OnAttackEvent("onatk");
    Bullet* bullet = engine->FindObjectOfType<Bullet>();
    ASSERT_NE(bullet, nullptr);
    if (!first) first = bullet;
    EXPECT_EQ(bullet, first) << "the pool hands out the same bullet";
    EXPECT_EQ(bullet->ImgBullet->sprite, Bullet::SpriteName(level));
    // Whole division puts levels into bands of ten before scaling: 25 gives band 2 and a size of
    // 44, while 3 and 7 both give 36, and 69 gives 60.
    const float size = 36 + static_cast<float>(level / 10) * 4;
    const Rect rect = RectTransform::Of(bullet->ImgBullet->gameObject())->rect();
    EXPECT_EQ(rect.width, size);
    EXPECT_EQ(rect.height, size);
    EXPECT_FLOAT_EQ(bullet->Trail.startWidth, size / 16);
    // Waits until the bullet is inactive again, so that the next round can draw the same one from
    // the pool.
    RunUntil([&] { return !bullet->gameObject().activeInHierarchy(); }, 10);
    ASSERT_FALSE(bullet->gameObject().activeInHierarchy());
  }
}

TEST_F(ShootingTest, APlantTakenAgainFromThePoolHasNoTargetFromItsLastLife) {
  PlantController* plant = Plant(0, 4);
  EnemyController* enemy = First();
  RunUntil([&] { return plant->CurrentTargetEnemy == enemy; }, 3);
  // Makes sure a target was really held in the first life; otherwise finding none in the second
  // would prove nothing.
  ASSERT_EQ(plant->CurrentTargetEnemy, enemy);
  plant->ThrowToTrash(false);
  PlantController* reused = field->AddPlant(PlantShowUpType::Shop, 2, 9, false);
  ASSERT_EQ(reused, plant);
  EXPECT_EQ(reused->CurrentTargetEnemy, nullptr);
}

TEST_F(ShootingTest, EachShotPlaysItsSidesAttackAndReleasesTheBulletAtItsAnchor) {
  struct Case {
    int level;
    std::vector<std::string> animations;  // facing right; facing left swaps R for L
    std::vector<int> anchors;             // 0, 1, 2: TfBullet, TfBullet2, TfBullet3
  };
  const Case cases[] = {
      {44, {"atkR1", "atkR2", "atkR3", "atkR1"}, {0, 1, 2, 0}},
      {29, {"atkR1", "atkR2", "atkR1", "atkR2"}, {0, 1, 0, 1}},
      {69, {"atkR1", "atkR2", "atkR1", "atkR2"}, {0, 1, 0, 1}},
      {0, {"atkR", "atkR", "atkR", "atkR"}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (float side : {1.0f, -1.0f}) {
      SCOPED_TRACE(std::to_string(c.level) + (side > 0 ? " right" : " left"));
      PlantController* plant = Plant(c.level, 4);
      plant->CShootEnemy.Stop();  // one shot per ShootEnemy below
      plant->SpeedBullet = 0;     // bullets stay where they were released
      EnemyController* enemy = First();
      // Stops the walk, so the zombie stays on the chosen side for all four shots.
      enemy->TMove.Kill();
      const Vector3 from = plant->TfBullet->position();
      enemy->transform().SetPosition({from.x + side * 3, from.y, from.z});

      // Where the anchors are at the moment the animation releases the bullet.
      std::vector<Vector3> anchorsAtEvent;
      auto handler = plant->SkePlant->Event;
      // Wraps the plant's own handler: the anchors are noted first, then the saved handler
      // releases the bullet. The handler is captured by value because the member it came from is
      // being replaced here.
      plant->SkePlant->Event = [&, handler](const std::string& event, float time) {
        anchorsAtEvent.clear();
        for (Transform* anchor : {plant->TfBullet, plant->TfBullet2, plant->TfBullet3})
          anchorsAtEvent.push_back(anchor ? anchor->position() : Vector3{});
        handler(event, time);
      };
      for (size_t i = 0; i < c.animations.size(); ++i) {
        plant->ShootEnemy();
        std::string expected = c.animations[i];
        // Index 3 is the side letter right after "atk", so atkR2 becomes atkL2.
        if (side < 0) expected[3] = 'L';
        EXPECT_EQ(plant->SkePlant->AnimationName(), expected) << i;
        Bullet* bullet = nullptr;
        RunUntil([&] { return (bullet = engine->FindObjectOfType<Bullet>()) != nullptr; }, 2);
        ASSERT_NE(bullet, nullptr) << i;
        ASSERT_EQ(anchorsAtEvent.size(), 3u);
        // The anchors this level uses, where the bullet appeared.
        const Vector3 at = bullet->transform().position();
        std::vector<int> matching;
        // Anchors the level does not use are left out, since a missing one is noted as the zero
        // point and could match by chance.
        const int used = PlantController::ShotAnchorCount(c.level);
        for (int a = 0; a < used; ++a) {
          const Vector3 anchor = anchorsAtEvent[static_cast<size_t>(a)];
          if (std::abs(at.x - anchor.x) < 1e-4f && std::abs(at.y - anchor.y) < 1e-4f) matching.push_back(a);
        }
        // Demands exactly one match, so the check also fails if two used anchors lie on the same
        // spot.
        EXPECT_EQ(matching, std::vector<int>{c.anchors[i]}) << "shot " << i;
        // A bullet of speed 0 never arrives by itself, and left in place it would be found again
        // as the next shot.
        Quorvane::Tools::SmartPool::Instance()->Despawn(&bullet->gameObject());
      }
      // Gives each case and side a fresh game. The order keeps the framework's own SetUp and
      // TearDown calls paired.
      TearDown();
      SetUp();
    }
  }
}

TEST_F(ShootingTest, AnAttackEventWithoutATargetReleasesNothing) {
  PlantController* plant = Plant(0, 4);
  plant->CShootEnemy.Stop();
  plant->CurrentTargetEnemy = nullptr;
  plant->OnAttackEvent("onatk");
  Frames(1);
  EXPECT_EQ(engine->FindObjectOfType<Bullet>(), nullptr);
}

// Turning left from up counts positive, so (-1, 0) is 90. Most of the right side is negative, as
// with -45 for (1, 1), but straight right is 270 rather than -90. The zero vector gives 0.
TEST(AngleTest, AnglesCountCounterClockwiseFromUp) {
  struct Case {
    float x, y, degrees;
  };
  for (Case c : {Case{0, 1, 0}, Case{-1, 1, 45}, Case{-1, 0, 90}, Case{-1, -1, 135}, Case{0, -1, 180},
                 Case{1, -1, -135}, Case{1, 0, 270}, Case{1, 1, -45}, Case{0, 0, 0}})
    EXPECT_NEAR(Angle::CalculateAngle(c.x, c.y), c.degrees, 1e-4) << c.x << "," << c.y;
}

class FrameRateTest : public FightTest, public ::testing::WithParamInterface<double> {};

// The zombie reaches the gate at the same game time whatever the frame rate, within one frame.
TEST_F(FrameRateTest, AZombieReachesTheGateAtTheSameTimeAt30And60And144Fps) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    TearDown();
    SetUp();
    // Set before the game starts, so that loading and spawning already run at the rate under test.
    clock->SetStep(1 / fps);
    GameData gd = Veteran();
    SeedRecord(gd);
    StartGame();
    while (Live().empty()) engine->RunFrame();
    const double start = engine->GetTime().time;
    while (!field->didShowGameOver && engine->GetTime().time - start < 60) engine->RunFrame();
    // The end is only noticed on a frame, so the allowed error is one frame, about 0.033 s at 30
    // fps, plus a little for rounding.
    EXPECT_NEAR(engine->GetTime().time - start, 52.5, 1 / fps + 1e-6);
  }
}

}  // namespace
