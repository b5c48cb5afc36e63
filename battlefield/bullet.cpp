// Bullet set-up, flight and hit.
#include "battlefield/bullet.h"

#include <algorithm>
#include <array>
#include <string>

#include "battlefield/angle.h"
#include "battlefield/enemy_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player/format_constants.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"

// Carries one shot from set-up to hit. SetupData copies the plant's numbers, ties the bullet to
// the zombie's current life and starts IMove, which homes in on the hit point frame by frame and
// calls BulletDone on arrival. FixedUpdate only turns the bullet. Ending a shot goes through
// Despawn, which stops the flight and hands the object to the pool, and OnDisable drops the target
// pointers.
const char* Bullet::SpriteName(int level) {
  // Built once and kept until the program ends, so the returned pointers stay valid. Levels
  // outside 0..69 take the nearest end.
  static const auto names = [] {
    std::array<std::string, 70> all;
    for (size_t i = 0; i < all.size(); ++i) all[i] = "bullet_" + std::to_string(i);
    return all;
  }();
  return names[static_cast<size_t>(std::clamp(level, 0, 69))].c_str();
}

bool Bullet::TargetAlive() const {
  return TargetEnemy && targetLife_.IsValid() && TargetEnemy->gameObject().activeInHierarchy();
}

void Bullet::Despawn() {
  CMove.Stop();
  Quorvane::Tools::SmartPool::Instance()->Despawn(&gameObject());
}

// A null plant still gives a shot: speed 1, no damage, no skill chance, level 0 looks.
void Bullet::SetupData(EnemyController* enemy, PlantController* plant) {
  if (!enemy || !enemy->gameObject().activeInHierarchy()) {
    Despawn();
    return;
  }
  TargetEnemy = enemy;
  targetLife_ = enemy->gameObject().handle();
  Speed = plant ? plant->SpeedBullet : 1.0f;
  Damage = plant ? plant->PlantData.Damage : 0;
  SkillType = plant ? plant->SkillType : PlantSkillType::Slow;
  SkillChance = plant ? plant->SkillChance : 0;
  const int level = plant ? plant->Level : 0;
  Trail.Clear();
  Trail.startColor = Trail.endColor = Constants::TrailColorOf(level);
  float height = 0;
  if (ImgBullet) {
    // A pooled bullet is mostly fired again by the same plant: the image already has that sprite's size.
    if (level != sizedLevel_) {
      ImgBullet->sprite = SpriteName(level);
      ImgBullet->SetNativeSize();
      sizedLevel_ = level;
    }
    if (RectTransform* rect = RectTransform::Of(ImgBullet->gameObject())) height = rect->rect().height;
  }
  target = enemy->TfBullet;
  // A bullet 16 high gets a trail 1 wide; without an image or rectangle the width is 0.
  Trail.startWidth = height * 0.03125f * 2;
  if (!target || !target->gameObject().activeInHierarchy()) Despawn();
  if (gameObject().activeInHierarchy()) CMove = StartCoroutine(IMove(), "Bullet.IMove");
}

Routine Bullet::IMove() {
  if (!TargetAlive() || !target) {
    Despawn();
    co_return;
  }
  for (;;) {
    Vector3 here = transform().position();
    Vector3 aim = target->position();
    Vector2 gap{aim.x - here.x, aim.y - here.y};
    float distance = gap.magnitude();
    if (distance <= 0.2f) {
      BulletDone();
      co_return;
    }
    if (!TargetAlive() || TargetEnemy->dead) {
      Despawn();
      co_return;
    }
    // Capping at the distance prevents overshoot: with 0.3 left and a step of 0.5 it moves 0.3,
    // and the next pass counts as a hit. Distance is above 0.2 here, so the division never meets
    // zero.
    float step = std::min(distance, Time::deltaTime() * Speed);
    transform().SetPosition({here.x + gap.x / distance * step, here.y + gap.y / distance * step, here.z});
    co_await NextFrame();
  }
}

void Bullet::FixedUpdate() {
  if (!target || !TargetAlive()) return;
  Vector3 here = transform().position(), aim = target->position();
  // A target straight left gives 90 - 90 = 0, so the unrotated picture is the one flying left.
  transform().SetRotation(Angle::CalculateAngle(aim.x - here.x, aim.y - here.y) - 90);
}

void Bullet::BulletDone() {
  double damage = Damage;
  const int roll = Random::Range(0, 100);
  if (TargetAlive() && !TargetEnemy->dead) {
    bool critical = false;
    // SkillChance is in percent: at 25, rolls 0 to 24 trigger the skill.
    if (static_cast<float>(roll) < SkillChance) {
      switch (SkillType) {
        case PlantSkillType::Freeze:
          sc()->PlaySound("skill_freeze");
          TargetEnemy->Stun();
          break;
        case PlantSkillType::Double:
          sc()->PlaySound("skill_crit");
          TargetEnemy->DoubleDamage();
          damage *= 2;
          critical = true;
          break;
        case PlantSkillType::Slow:
          sc()->PlaySound("skill_slow");
          TargetEnemy->SlowDown();
          break;
      }
    } else {
      sc()->PlaySound("hit");
    }
    // The local pointer outlasts OnDisable clearing TargetEnemy, and the handle is tested again
    // because the damage may end the zombie's life.
    EnemyController* enemy = TargetEnemy;
    enemy->DealDamage(damage, critical);
    if (targetLife_.IsValid() && enemy->PSImpact) enemy->PSImpact->Play();
  }
  Despawn();
}

void Bullet::OnDisable() {
  CMove.Stop();
  TargetEnemy = nullptr;
  target = nullptr;
}
