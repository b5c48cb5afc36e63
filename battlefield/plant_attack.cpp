// A plant's shooting: the firing rhythm, target choice, the attack animation and the bullet it releases.
#include <algorithm>

#include "battlefield/bullet.h"
#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "shell/smart_pool.h"

namespace {
// Fires in two steps joined by the attack animation. The IShootEnemy loop waits out the fire rate
// and calls ShootEnemy, which settles the target and starts the animation; its "onatk" event
// reaches OnAttackEvent, which spawns the bullet. CurrentTargetEnemy carries the target across,
// and AttackCountAnim selects both the animation and the matching anchor.
constexpr const char* kAttackRight[] = {"atkR1", "atkR2", "atkR3"};
constexpr const char* kAttackLeft[] = {"atkL1", "atkL2", "atkL3"};
}  // namespace

void PlantController::StartShoot() {
  // The event handler is bound here: SetupDataNew comes before every first shot of a life.
  if (SkePlant) SkePlant->Event = [this](const std::string& event, float) { OnAttackEvent(event); };
  // Without this stop, a restart would leave two loops firing.
  CShootEnemy.Stop();
  CShootEnemy = StartCoroutine(IShootEnemy(), "PlantController.IShootEnemy");
}

Routine PlantController::IShootEnemy() {
  for (;;) {
    // Rate and anger are read anew each round, so a change affects the next wait, not the running
    // one. A rate of 2 waits 2 seconds, or 1 when angry.
    auto rate = static_cast<float>(PlantData.Firerate);
    co_await Seconds(Angrying ? rate / 2 : rate);
    ShootEnemy();
  }
}

bool PlantController::InReach(const EnemyController* enemy) const {
  // A plant without a slot reaches nothing and so finds no target.
  if (!enemy || !GridPlantParent) return false;
  const auto& reach = GridPlantParent->PlantRange;
  return std::find(reach.begin(), reach.end(), enemy->CurrentWaypoint) != reach.end();
}

EnemyController* PlantController::GetAvailEnemy() const {
  for (EnemyController* enemy : gpc()->CurrentEnemySpawned)
    if (enemy && enemy->gameObject().activeInHierarchy() && !enemy->dead && InReach(enemy)) return enemy;
  return nullptr;
}

void PlantController::SetAttackCountAnim(int value) {
  const int anchors = ShotAnchorCount(Level);
  // With three anchors the count runs 0, 1, 2 and then 3 becomes 0; with two, 2 becomes 0.
  AttackCountAnim = anchors > 1 && value >= anchors ? 0 : value;
}

void PlantController::ShootEnemy() {
  EnemyController* target = CurrentTargetEnemy;
  const bool active = target && target->gameObject().activeInHierarchy();
  // A target that is still valid is kept, even when another enemy stands earlier in the list.
  if (!target || !active || target->dead || !InReach(target)) {
    if (target && !active) CurrentTargetEnemy = nullptr;
    CurrentTargetEnemy = GetAvailEnemy();
  }
  target = CurrentTargetEnemy;
  if (!target || target->dead || !target->gameObject().activeInHierarchy() || !SkePlant) return;

  const Transform* aim = target->TfBullet ? target->TfBullet : &target->transform();
  const float from = TfBullet ? TfBullet->position().x : transform().position().x;
  const bool right = aim->position().x > from;
  const char* animation = right ? "atkR" : "atkL";
  if (ShotAnchorCount(Level) > 1) {
    const int i = std::clamp(AttackCountAnim, 0, 2);
    animation = right ? kAttackRight[i] : kAttackLeft[i];
  }
  SkePlant->ClearTracks();
  SkePlant->SetToSetupPose();
  SkePlant->SetAnimation(0, animation, false);
  // Playback follows the rhythm: a rate of 0.5 plays at speed 2, or 4 when angry. The value is set
  // outright, so repeated shots do not accumulate speed.
  const float speed = PlantData.Firerate > 0 ? static_cast<float>(1.0 / PlantData.Firerate) : 1.0f;
  SkePlant->timeScale = Angrying ? speed * 2 : speed;
}

void PlantController::OnAttackEvent(const std::string& event) {
  if (event != "onatk") return;
  EnemyController* target = CurrentTargetEnemy;
  // The target may have been hidden since the animation began. Returning here leaves the anchor
  // count unchanged.
  if (!target || !target->gameObject().activeInHierarchy() || !PfBullet) return;

  Transform* anchor = TfBullet;
  if (ShotAnchorCount(Level) > 1) {
    if (AttackCountAnim == 1) anchor = TfBullet2;
    if (AttackCountAnim >= 2) anchor = TfBullet3;
    // Advanced only after the anchor is chosen, so the bullet leaves from the one its animation
    // belongs to.
    SetAttackCountAnim(AttackCountAnim + 1);
  }
  const Vector3 at = anchor ? anchor->position() : transform().position();
  GameObject* object = Quorvane::Tools::SmartPool::Instance()->Spawn(PfBullet, {at.x, at.y, 0}, 0);
  if (!object) return;
  object->transform().SetLocalScale({1, 1, 1});
  if (auto* bullet = object->GetComponent<Bullet>()) bullet->SetupData(target, this);
}
