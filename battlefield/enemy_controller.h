// One zombie: its set-up from the tables, its walk along the path, damage, skill effects and death.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/prefab.h"
#include "engine/tween.h"
#include "shell/singleton.h"
#include "tables/balance_records.h"

class BoneFollower;
class Image;
class ParticleSystem;
class SkeletonAnimation;

enum class EnemyType { Enemy = 0, MiniBoss = 1, Boss = 2 };

// The waypoints where a zombie's drawing changes on its way round the grid.
namespace ZombieWaypoint {
inline constexpr int OwnCanvas = 6;   // up the left side: from here it sorts on its own (order 6)
inline constexpr int Turn = 13;       // the top of the U: it turns to walk down, in front of the others
inline constexpr int RightSide = 20;  // low on the right side: its order drops to 3
}  // namespace ZombieWaypoint

class EnemyController : public CoreBehaviour {
 public:
  static constexpr float kHPWidth = 180, kHPHeight = 40;

  ::EnemyType EnemyType = ::EnemyType::Enemy;
  int Level = 0;
  double HP = 0;
  float Speed = 0;  // the whole path takes Speed x 15 s at time scale 1
  EnemyData Data;
  std::vector<Transform*> Path;
  int CurrentWaypoint = -1;  // the last waypoint reached; -1 after death
  bool dead = false;
  float TimeShowTextDamage = 0;  // game time of the last damage number; 0 = none yet
  int DamageTextCount = 0;       // damage numbers shown in this life, for their fan
  TweenHandle TMove;
  TweenHandle TNormal;

  // Scene references.
  SkeletonAnimation* SkeEnemy = nullptr;
  Image* ImgHPProgress = nullptr;
  Transform* TfBullet = nullptr;  // where bullets aim and the death effect appears
  Transform* TfHP = nullptr;
  BoneFollower* BoneFollowBullet = nullptr;
  BoneFollower* BoneFollowHP = nullptr;
  GameObject* GOStunEffect = nullptr;
  GameObject* GOCritEffect = nullptr;
  SkeletonAnimation* SkeCrit = nullptr;
  ParticleSystem* PSImpact = nullptr;
  bool CanvasSelf = false;  // has its own drawing-order override
  const Prefab* PfDieEffect = nullptr;
  const Prefab* PfTextDamage = nullptr;

  // The look the skill effects leave: "default", "glow" or "freeze", and the skeleton's tint.
  std::string_view Material = "default";
  Color SkeletonColor = Color::white();

  // Right after the zombie is taken from the pool.
  void SetupData(::EnemyType type, int level);
  void DealDamage(double damage, bool critical);
  void Die();
  void DoubleDamage();
  void SlowDown();
  void Stun();
  void Normal();
  void SlowBoost();
  void UnslowBoost();

  // 0.5 while the SlowDown booster runs.
  float SlowRate() const;
  float BaseAnimationSpeed() const { return 4 / Speed * 1.2f; }
  void OnDisable() override;

 private:
  void OnWaypoint(int index);
  void SetSortingOrder(int order);
  void ScheduleNormal();
  void SetWalkTimeScale(float scale);
  void SetAnimationTimeScale(float scale);
  void Despawn();
  void DieSteps();
  float walkScale_ = 1;
};
