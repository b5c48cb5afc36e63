// The object pool: copy names, reuse, double despawn, preload, destroyed copies and new lives.
#include <set>

#include "engine/prefab.h"
#include "engine/resources.h"
#include "shell/auto_de_active_after_delay.h"
#include "shell/auto_despawn_after_finish_animation.h"
#include "shell/auto_particle.h"
#include "shell/resource_preloader.h"
#include "shell/smart_pool.h"
#include "tests/support/engine_fixture.h"

using Quorvane::Tools::ISpawnable;
using Quorvane::Tools::SmartPool;

namespace {

// Takes pooled objects from spawn to despawn and back, then covers the components that return
// effects to the pool and the preloader that fills it. Most tests spawn copies of one Bullet
// prefab, whose component counts its OnSpawn calls. A despawned copy waits inactive under the
// pool's container until a later spawn takes it, so the tests compare pointers, names and parents
// to tell a reused copy from a new one. Tweens, delayed calls and handles belong to one life of a
// copy and must not carry over into the next.
struct Respawned : Component, ISpawnable {
  int spawns = 0;
  void OnSpawn() override { ++spawns; }
};

class PoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject::Create("SmartPool")->AddComponent<SmartPool>();
  }
  Prefab bullet{"Bullet", [](GameObject& root) { root.AddComponent<Respawned>(); }};
  // Looks the pool up on every call instead of keeping a pointer, so it still answers correctly
  // after a test has started another engine and made a second pool.
  SmartPool* pool() { return SmartPool::Instance(); }
};

TEST_F(PoolTest, CopiesAreNamedAfterTheTemplateWithTwoDigitIds) {
  std::vector<std::string> names;
  // Nothing is despawned in between, so every spawn has to make a copy and use up an id. The
  // eleventh gets id 10, which fills both digits without a leading zero.
  for (int i = 0; i < 11; ++i) names.push_back(pool()->Spawn(&bullet, {})->name());
  EXPECT_EQ(names[0], "Bullet_00");
  EXPECT_EQ(names[1], "Bullet_01");
  EXPECT_EQ(names[2], "Bullet_02");
  EXPECT_EQ(names[9], "Bullet_09");
  EXPECT_EQ(names[10], "Bullet_10");
}

TEST_F(PoolTest, SpawnDespawnSpawnReusesTheCopyActiveAtTheNewPlace) {
  GameObject* first = pool()->Spawn(&bullet, {1, 1, 0});
  pool()->Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), pool()->Container());
  GameObject* second = pool()->Spawn(&bullet, {5, 6, 0}, 90);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->activeInHierarchy());
  // Parking had put the copy under the container, so the spawn has to take it out again as well as
  // activate it.
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(second->transform().position(), (Vector3{5, 6, 0}));
  EXPECT_FLOAT_EQ(second->transform().rotation(), 90);
  EXPECT_EQ(second->GetComponent<Respawned>()->spawns, 2) << "OnSpawn runs on every spawn";
}

TEST_F(PoolTest, DespawningTwiceParksOnce) {
  GameObject* a = pool()->Spawn(&bullet, {});
  pool()->Despawn(a);
  // If this call parked the copy a second time, the two spawns below would be handed the same
  // object and share it.
  pool()->Despawn(a);
  GameObject* x = pool()->Spawn(&bullet, {});
  GameObject* y = pool()->Spawn(&bullet, {});
  EXPECT_NE(x, y);
  // The first of the two spawns took the parked Bullet_00, so the other one had to be made and got
  // id 1.
  EXPECT_EQ(y->name(), "Bullet_01");
}

TEST_F(PoolTest, PreloadParksCopiesThatTheNextSpawnsReuse) {
  pool()->Preload(&bullet, 3);
  GameObject* container = pool()->Container();
  ASSERT_EQ(container->children().size(), 3u);
  for (auto& child : container->children()) EXPECT_FALSE(child->activeSelf());
  std::set<GameObject*> spawned;
  for (int i = 0; i < 3; ++i) spawned.insert(pool()->Spawn(&bullet, {}));
  EXPECT_EQ(spawned.size(), 3u);
  // The preloaded copies used ids 0, 1 and 2. The next id is still 3 after three spawns, so all of
  // them came from the container.
  EXPECT_EQ(pool()->PoolOf(&bullet)->nextId, 3) << "no further copy was made";
}

TEST_F(PoolTest, ADestroyedParkedCopyIsSkipped) {
  GameObject* a = pool()->Spawn(&bullet, {});
  pool()->Despawn(a);
  // The copy dies while it is parked, and the frame lets the destruction take effect. The next
  // spawn must pass over it and make a new object; id 0 is not given out again, hence the name
  // Bullet_01.
  GameObject::Destroy(a);
  Frames(1);
  GameObject* b = pool()->Spawn(&bullet, {});
  EXPECT_EQ(b->name(), "Bullet_01");
}

TEST_F(PoolTest, ObjectsNotMadeByThePoolAreOnlyDeactivated) {
  GameObject* plain = GameObject::Create("plain");
  pool()->Despawn(plain);
  EXPECT_FALSE(plain->activeSelf());
  // An object without a pool has no place in the container, so it stays where it was in the scene.
  EXPECT_EQ(plain->parent(), nullptr);
}

TEST_F(PoolTest, WorkAimedAtAnOldLifeNeverTouchesTheNextOne) {
  GameObject* copy = pool()->Spawn(&bullet, {});
  int calls = 0;
  // Both pieces of work belong to the copy, this one through SetTarget and the move through the
  // transform. They would finish after 0.5 and 1 second, well within the 1.5 seconds that pass
  // below, if the despawn did not end them.
  Tween::DelayedCall(0.5f, [&] { ++calls; }).SetTarget(copy);
  Tween::Move(copy->transform(), {100, 0, 0}, 1.0f);
  Handle<GameObject> oldLife = copy->handle();
  pool()->Despawn(copy);
  GameObject* again = pool()->Spawn(&bullet, {0, 0, 0});
  ASSERT_EQ(again, copy);
  AdvanceReal(1.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(again->transform().position(), (Vector3{0, 0, 0}));
  // The address is the same in both lives, so a raw pointer cannot tell them apart. The handle
  // taken before the despawn is dead, while one taken now from the same object is valid.
  EXPECT_FALSE(oldLife.IsValid());
  EXPECT_TRUE(again->handle().IsValid());
}

// Every way an object's life ends, against every way its tweens and delayed calls are reached afterwards:
// none of them may run, report themselves alive or move the object (nor the freed memory it left).
TEST_F(PoolTest, TweensOfAnEndedLifeAreGoneForEveryQuery) {
  enum class End { Destroyed, Despawned, Respawned };
  enum class Query { IsActive, Kill, KillComplete, FromWaypoint };
  const std::pair<End, const char*> ends[] = {
      {End::Destroyed, "destroyed"}, {End::Despawned, "despawned"}, {End::Respawned, "respawned"}};
  const std::pair<Query, const char*> queries[] = {{Query::IsActive, "IsActive"},
                                                   {Query::Kill, "Kill()"},
                                                   {Query::KillComplete, "Kill(true)"},
                                                   {Query::FromWaypoint, "ended in a waypoint callback"}};
  for (auto [end, endName] : ends) {
    for (auto [query, queryName] : queries) {
      SCOPED_TRACE(std::string(endName) + " x " + queryName);
      // Each of the twelve pairings gets a new engine and a new pool, so tweens or copies left by
      // the one before cannot affect the counts.
      StartEngine();
      GameObject::Create("SmartPool")->AddComponent<SmartPool>();
      GameObject* copy = pool()->Spawn(&bullet, {});
      GameObject* alive = nullptr;  // the object after its life ended, unless it was freed
      Vector3 where{};              // and where it was then
      auto endLife = [&] {
        if (end == End::Destroyed) {
          // The object is gone as soon as this returns. The variable alive stays null, which keeps
          // the checks at the end from reading its transform.
          Engine::Current().DestroyNow(copy);
          return;
        }
        pool()->Despawn(copy);
        alive = end == End::Respawned ? pool()->Spawn(&bullet, {-5, 0, 0}) : copy;
        // A failed ASSERT leaves only this lambda, not the test body around it.
        ASSERT_EQ(alive, copy);
        where = alive->transform().position();
      };
      int waypoints = 0, completions = 0;
      TweenHandle path = Tween::Path(copy->transform(), {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 0.3f);
      path.OnWaypointChange([&](int) {
            // Here the life ends inside the path's own callback, while that tween is still being
            // stepped. Acting on the first waypoint alone keeps endLife from running twice.
            if (++waypoints == 1 && query == Query::FromWaypoint) endLife();
          })
          .OnComplete([&] { ++completions; });
      TweenHandle call = Tween::DelayedCall(0.5f, [&] { ++completions; }).SetTarget(copy);

      if (query == Query::FromWaypoint) {
        clock->SetStep(1.0);  // one step crosses every waypoint and the call's deadline
        Frames(1);
        clock->SetStep(kFrame);
        EXPECT_EQ(waypoints, 1) << "no waypoint after the one that ended the life";
      } else {
        endLife();
        EXPECT_EQ(engine->Tweens().ActiveCount(), 0u) << "ended with the life, at once";
      }
      switch (query) {
        case Query::IsActive:
          EXPECT_FALSE(path.IsActive());
          EXPECT_FALSE(call.IsActive());
          break;
        case Query::Kill:
          path.Kill();
          call.Kill();
          break;
        case Query::KillComplete:
          // The handles outlive their tweens, so both calls must find nothing left to complete,
          // and the completion count stays at 0.
          path.Kill(true);
          call.Kill(true);
          break;
        case Query::FromWaypoint:
          EXPECT_FALSE(path.IsActive());
          break;
      }
      // One more second is longer than the path's 0.3 and the call's 0.5 seconds, so a survivor
      // would show in the counts or in the position.
      AdvanceReal(1);
      EXPECT_EQ(completions, 0);
      EXPECT_EQ(waypoints, query == Query::FromWaypoint ? 1 : 0);
      if (alive) {
        EXPECT_EQ(alive->transform().position(), where) << "the next life is not moved";
      }
      EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
    }
  }
}

TEST_F(PoolTest, AutoDeActiveAfterDelayDespawnsAfterGameTimeOnEverySpawn) {
  Prefab effect("Effect", [](GameObject& root) {
    root.AddComponent<Quorvane::Tools::AutoDeActiveAfterDelay>()->delay = 0.5f;
  });
  GameObject* e = pool()->Spawn(&effect, {});
  AdvanceReal(0.45);
  EXPECT_TRUE(e->activeSelf());
  // 0.45 and 0.1 make 0.55 seconds, just past the delay of 0.5; the earlier check lies just before
  // it.
  AdvanceReal(0.1);
  EXPECT_FALSE(e->activeSelf());
  EXPECT_EQ(e->parent(), pool()->Container());
  EXPECT_EQ(pool()->Spawn(&effect, {}), e);
  AdvanceReal(0.55);
  EXPECT_FALSE(e->activeSelf()) << "the wait restarts on each enable";
}

TEST_F(PoolTest, AutoDespawnAfterFinishAnimationUsesAndKeepsTheStateLength) {
  Prefab pop("Pop", [](GameObject& root) {
    auto* anim = root.AddComponent<Animator>();
    anim->AddState("Idle", 0.1f, true);
    // The two states differ in length, so a delay of 1.5 can only come from the state that is
    // named, not from the first one with its 0.1.
    anim->AddState("Pop", 1.5f, false);
    root.AddComponent<Quorvane::Tools::AutoDespawnAfterFinishAnimation>()->animationName = "Pop";
  });
  GameObject* p = pool()->Spawn(&pop, {});
  auto* auto_ = p->GetComponent<Quorvane::Tools::AutoDespawnAfterFinishAnimation>();
  EXPECT_FLOAT_EQ(auto_->delay, 1.5f);
  AdvanceReal(1.45);
  EXPECT_TRUE(p->activeSelf());
  AdvanceReal(0.1);
  EXPECT_FALSE(p->activeSelf());
  // The wait must not use up the field itself, or the next life of this copy would be cut short.
  EXPECT_FLOAT_EQ(auto_->delay, 1.5f);
}

TEST_F(PoolTest, ParticleEffectsEndWithTheirSystem) {
  Prefab spark("Spark", [](GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    // The effect lasts 0.2 seconds of emission plus 0.3 of particle lifetime. That makes 0.5,
    // which lies between the checks at 0.45 and 0.55.
    ps->duration = 0.2f;
    ps->startLifetime = 0.3f;
    root.AddComponent<Quorvane::Tools::AutoDespawnParticle>();
  });
  GameObject* s = pool()->Spawn(&spark, {});
  AdvanceReal(0.45);
  EXPECT_TRUE(s->activeSelf());
  AdvanceReal(0.1);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(s->parent(), pool()->Container());

  GameObject* holder = GameObject::Create("holder");
  GameObject* child = GameObject::Create("smoke", holder);
  {
    ConstructionScope scope;
    child->AddComponent<ParticleSystem>()->duration = 0.1f;
    child->AddComponent<Quorvane::Tools::AutoDeactiveParticle>()->isGotParrent = true;
  }
  AdvanceReal(1.2);
  EXPECT_FALSE(holder->activeSelf()) << "deactivates the parent when asked to";
}

TEST_F(PoolTest, ResourcePreloaderFillsThePoolFromTheFolders) {
  // Prefabs without a builder are enough, since only the number of parked copies counts. The
  // bullet's own name differs from the last part of its resource path, and its pool is found by
  // the prefab's address.
  Prefab ashe("Bullet_Ashe_1", nullptr), dash("DashEnd", nullptr);
  engine->GetResources().RegisterPrefab("Bullets/Player/Bullet_Ashe", &ashe);
  engine->GetResources().RegisterPrefab("Effect/DashEnd", &dash);
  GameObject::Create("preloader")->AddComponent<Quorvane::Tools::ResourcePreloader>();
  Frames(1);
  EXPECT_EQ(pool()->PoolOf(&ashe)->inactive.size(), 5u);
  EXPECT_EQ(pool()->PoolOf(&dash)->inactive.size(), 1u);
}

}  // namespace
