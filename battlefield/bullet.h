// A plant's bullet: flies to one zombie's hit point, then applies the plant's skill and damage.
#pragma once

#include "battlefield/battlefield_types.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/singleton.h"

class EnemyController;
class Image;
class PlantController;

// How the bullet's trail is drawn; the renderer reads it.
struct BulletTrail {
  Color startColor = Color::white();
  Color endColor = Color::white();
  float startWidth = 0;
  int clearCount = 0;  // bumped whenever the old trail is wiped
  void Clear() { ++clearCount; }
};

class Bullet : public CoreBehaviour {
 public:
  Image* ImgBullet = nullptr;
  EnemyController* TargetEnemy = nullptr;
  // Taken from the plant when fired, so the shot stays what it was whatever happens to the plant.
  float Speed = 1;
  double Damage = 0;
  PlantSkillType SkillType = PlantSkillType::Slow;
  float SkillChance = 0;
  Transform* target = nullptr;  // the zombie's hit point
  BulletTrail Trail;
  RoutineHandle CMove;

  void SetupData(EnemyController* enemy, PlantController* plant);
  void BulletDone();
  void FixedUpdate() override;
  void OnDisable() override;

  // The sprite of a plant level's bullet.
  static const char* SpriteName(int level);

 private:
  Routine IMove();
  // The zombie is still in the life it had when this bullet was fired.
  bool TargetAlive() const;
  void Despawn();
  Handle<GameObject> targetLife_;
  int sizedLevel_ = -1;  // the level whose sprite the image was last sized to
};
