// Zombie set-up, walk, damage numbers, skill effects and death with its pay-out.
#include "battlefield/enemy_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "battlefield/damage_text_fan.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"
#include "player/vibration.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"

namespace {

// Skin names built once, so a spawn copies a short string instead of formatting one.
const std::string& SkinName(bool boss, int index) {
  static const auto names = [] {
    std::vector<std::string> all;
    for (int i = 0; i <= 40; ++i) all.push_back("enemy_" + std::to_string(i));
    for (int i = 0; i < 20; ++i) all.push_back("boss_" + std::to_string(i));
    return all;
  }();
  // Boss names follow the 41 ordinary ones, so boss 3 is entry 44. Both ranges are clamped before
  // the offset is applied, so a high zombie number cannot spill into the bosses.
  index = boss ? std::clamp(index, 0, 19) + 41 : std::clamp(index, 0, 40);
  return names[static_cast<size_t>(index)];
}

void SetBarWidth(Image* bar, float width) {
  if (!bar) return;
  if (RectTransform* rect = RectTransform::Of(bar->gameObject()))
    rect->SetSize({width, EnemyController::kHPHeight});
}

}  // namespace

// The global slow boost halves walking and animation alike. Callers multiply by this instead of
// testing the flag themselves.
float EnemyController::SlowRate() const {
  return dm()->GD.SlowDowning ? 0.5f : 1.0f;
}

// Sets up a zombie that may have lived before, so whatever a previous life could have changed has
// to be reset here. A field added to the class and altered during play needs its reset here too.
void EnemyController::SetupData(::EnemyType type, int level) {
  GameplayController* field = gpc();
  if (field->EnemyPool) {
    transform().SetParent(field->EnemyPool, true);
    transform().SetAsFirstSibling();  // later zombies draw behind earlier ones
  }
  Level = level;
  const bool mirrored = gpr()->FlipFlop;

  if (SkeEnemy) {
    SkeEnemy->Initialize(true);
    // Boss levels 20 to 39 reuse the skins from 0 on, so level 23 looks like boss 3. A mini-boss
    // wears the skin one number above its level.
    if (type == ::EnemyType::Boss)
      SkeEnemy->SetSkin(SkinName(true, level < 20 ? level : level - 20));
    else
      SkeEnemy->SetSkin(SkinName(false, type == ::EnemyType::MiniBoss ? level + 1 : level));
    SkeEnemy->SetAnimation(0, "run", true);
    SkeEnemy->transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
  }
  SetBarWidth(ImgHPProgress, kHPWidth);
  if (TfHP) TfHP->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
  if (BoneFollowHP) BoneFollowHP->SetBone("HP");

  transform().SetLocalScale({1, 1, 1});
  dead = false;
  Path = field->Path;
  EnemyType = type;
  if (type == ::EnemyType::Enemy) transform().SetLocalScale({0.7f, 0.7f, 1});

  const auto& rows = type == ::EnemyType::Enemy      ? gpr()->EnemyDatas
                     : type == ::EnemyType::MiniBoss ? gpr()->EnemyMBDatas
                                                     : gpr()->EnemyBDatas;
  // Levels beyond the table take its last row.
  const int row = std::clamp(level, 0, static_cast<int>(rows.size()) - 1);
  if (!rows.empty()) Data = rows[static_cast<size_t>(row)];
  HP = Data.HP;

  const int stage = dm()->CurrentStage();
  // The power restarts every five stages: stage 7 uses the multiplier squared, stage 10 uses 1. A
  // boss ignores the stage and takes 0.8, which turns a table speed of 4 into 5.
  float m = stage == 1 ? gpr()->EnemySpeedStage2Multiplier
                       : powf(gpr()->EnemySpeedMultiplier, static_cast<float>(stage % 5));
  if (type == ::EnemyType::Boss) m = 0.8f;
  Speed = Data.Speed / m;

  // Zero means that no number has been shown yet, so the first hit of a life shows one at once.
  TimeShowTextDamage = 0;
  DamageTextCount = 0;
  CurrentWaypoint = 0;
  Material = "default";
  SkeletonColor = Color::white();
  if (GOStunEffect) GOStunEffect->SetActive(false);
  if (GOCritEffect) GOCritEffect->SetActive(false);
  SetAnimationTimeScale(BaseAnimationSpeed() * SlowRate());

  // A life from the pool starts clean: no override, no walk, no pending look.
  CanvasSelf = false;
  gameObject().overrideSorting = false;
  // Tweens left from the previous life would otherwise move or restyle the new zombie.
  TMove.Kill();
  TNormal.Kill();
  if (Path.empty()) {
    Debug::LogError("Zombie has no path to walk");
    return;
  }
  transform().SetPosition(Path.front()->position());

  std::vector<Vector3> points;
  points.reserve(Path.size());
  for (Transform* waypoint : Path) points.push_back(waypoint->position());
  walkScale_ = SlowRate();
  // Reaching the last waypoint loses the game, so whatever takes a zombie off the field has to
  // kill this tween, as Die and Despawn do.
  TMove = Tween::Path(transform(), std::move(points), Speed * 15);
  TMove.SetTimeScale(walkScale_)
      .OnWaypointChange([this](int i) { OnWaypoint(i); })
      .OnComplete([] { gpc()->GameOver(); })
      .SetTarget(&gameObject());
}

// The order only takes effect once CanvasSelf is set at the OwnCanvas waypoint; until then the
// override stays off.
void EnemyController::SetSortingOrder(int order) {
  gameObject().overrideSorting = CanvasSelf;
  gameObject().sortingOrder = order;
}

void EnemyController::OnWaypoint(int index) {
  CurrentWaypoint = index;
  const bool mirrored = gpr()->FlipFlop;
  if (index == ZombieWaypoint::OwnCanvas) {
    CanvasSelf = true;
    SetSortingOrder(6);
  } else if (index == ZombieWaypoint::Turn) {
    SetSortingOrder(4);
    // Past the turn the zombie faces the other way, so the scale is the opposite of the one chosen
    // in SetupData, for both mirrored and normal fields.
    if (SkeEnemy) SkeEnemy->transform().SetLocalScale({mirrored ? 1.0f : -1.0f, 1, 1});
    transform().SetAsLastSibling();  // on its way down it walks in front of the others
    if (TfHP) TfHP->SetLocalScale({mirrored ? 1.0f : -1.0f, -1, 1});
  } else if (index == ZombieWaypoint::RightSide) {
    SetSortingOrder(3);
  }
}

// A hit on a zombie already dead only returns it to the pool; nothing is counted or paid a second
// time.
void EnemyController::DealDamage(double damage, bool critical) {
  if (dead) {
    Despawn();
    return;
  }
  HP -= damage;
  // The full damage is counted, including any beyond the health that was left.
  gpc()->TotalDamage += damage;

  const auto now = static_cast<float>(Time::time());
  // Limits the numbers, not the damage: of hits at 1.00, 1.10 and 1.25 s the first and last show a
  // number, but all three reduce HP.
  if (TimeShowTextDamage == 0 || now - TimeShowTextDamage >= 0.25f) {
    TimeShowTextDamage = now;
    if (PfTextDamage) {
      Vector3 at = (TfHP ? TfHP->position() : transform().position()) + Vector3{0, 0.5f, 0} +
                   DamageTextFan(DamageTextCount++);
      GameObject* text = gpr()->SpawnSomething(PfTextDamage, at, 0, 2, nullptr, false);
      if (text) {
        text->transform().SetLocalScale({1, 1, 1});
        if (auto* label = text->GetComponentInChildren<Text>()) {
          label->text = "-";
          label->text += ToolHelper::FormatDouble(damage);
          label->fontSize = 50;
          label->color = critical ? Color{1, 0.5294118f, 0.29803923f, 1} : Color::white();
        }
      }
    }
  }
  // The last hit can push HP below zero, and without the max the bar would get a negative width.
  SetBarWidth(ImgHPProgress, static_cast<float>(std::max(0.0, HP) / Data.HP * kHPWidth));
  if (HP <= 0) Die();
}

// An exception from the pay-out steps is logged and goes no further, so the kill is still counted
// and the zombie still leaves the field. Otherwise one failed step could leave a wave that never
// finishes counting.
void EnemyController::Die() {
  if (dead) return;
  try {
    DieSteps();
  } catch (const std::exception& error) {
    nlohmann::json report = {{"ClassName", "std::exception"}, {"Message", error.what()}};
    Debug::LogError("Enemy die error " + report.dump());
  }
  gpc()->SetCurrentEnemyKilled(gpc()->CurrentEnemyKilled() + 1);
  Despawn();
}

void EnemyController::DieSteps() {
  // Set before anything else, so a second Die during these steps, or after one of them has thrown,
  // returns at once.
  dead = true;
  Trace::Event("kill", {static_cast<int>(EnemyType), Level});
  dm()->CheckAndIncreaseDailyMission(DailyMissionRequest::KillZombie, 1);
  if (EnemyType == ::EnemyType::MiniBoss) dm()->CheckAndIncreaseAchieKillMiniBoss();

  GameplayController* field = gpc();
  auto& live = field->CurrentEnemySpawned;
  // The zombie leaves the live list before the plants below pick new targets, so a search of that
  // list cannot find it again.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  CurrentWaypoint = -1;
  for (GridPlantController* slot : field->GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->CurrentTargetEnemy == this) plant->CurrentTargetEnemy = plant->GetAvailEnemy();
  }
  TMove.Kill();

  const Vector3 hit = TfBullet ? TfBullet->position() : transform().position();
  if (EnemyType == ::EnemyType::Boss) {
    sc()->PlayBGM("BGM1");
    sc()->StopWarning();
  } else {
    double gold = Data.Reward * (dm()->GD.DoubleRiching ? 2 : 1);
    // On every fifth stage a mini-boss pays nothing, though the event below is still sent with an
    // amount of 0. Bosses never reach this branch and earn no gold here.
    if (EnemyType == ::EnemyType::MiniBoss && field->CurrentStage % 5 == 0) gold = 0;
    Vector3 text = TfHP ? TfHP->position() : hit;
    field->OnGoldEarned.Invoke({gold, {hit.x, hit.y, 0}, EnemyType == ::EnemyType::MiniBoss, text});
    dm()->SetGold(dm()->Gold() + gold);
  }

  const bool big = EnemyType != ::EnemyType::Enemy;
  // The sound follows the skin: a mini-boss of level 11 wears the skin of zombie 12, so both share
  // one sound. The same holds for 23 and 24.
  if ((Level == 11 && big) || Level == 12)
    sc()->PlaySound("pig");
  else if ((Level == 23 && big) || Level == 24)
    sc()->PlaySound("dog");
  else
    sc()->PlaySound(Random::Cosmetic().Range(0, 2) == 0 ? "zb1" : "zb2");

  if (PfDieEffect) {
    const float rotation = TfBullet ? TfBullet->rotation() : 0;
    gpr()->SpawnSomething(PfDieEffect, hit, rotation, 2, nullptr, false);
  }
  if (big) Vibration::Vibrate(30);
}

// The tweens call back into this object, so they must end before the pool can hand it out again.
void EnemyController::Despawn() {
  TMove.Kill();
  TNormal.Kill();
  Quorvane::Tools::SmartPool::Instance()->Despawn(&gameObject());
}

// The scale is remembered as well as applied, because SlowBoost and UnslowBoost work from the
// current value.
void EnemyController::SetWalkTimeScale(float scale) {
  walkScale_ = scale;
  TMove.SetTimeScale(scale);
}

void EnemyController::SetAnimationTimeScale(float scale) {
  if (SkeEnemy) SkeEnemy->timeScale = scale;
}

// A new skill hit restarts the one-second wait, so the look and the slowing last until a second
// after the latest hit.
void EnemyController::ScheduleNormal() {
  TNormal.Kill();
  TNormal = Tween::DelayedCall(
      1.0f, [this] { Normal(); }, true);
  TNormal.SetTarget(&gameObject());
}

// Only the look of a critical hit; the doubling itself is done in Bullet::BulletDone.
void EnemyController::DoubleDamage() {
  if (!SkeEnemy) return;
  if (!gpc()->screen().MissionPanelOpen()) Material = "glow";
  if (GOCritEffect) {
    GOCritEffect->SetActive(true);
    if (SkeCrit) SkeCrit->SetAnimation(0, "Crit", false);
  }
  ScheduleNormal();
}

void EnemyController::SlowDown() {
  if (!SkeEnemy) return;
  // The scale is set from SlowRate, not from the current scale, so repeated hits do not add up:
  // 0.5 normally, 0.25 during the boost.
  SetWalkTimeScale(SlowRate() * 0.5f);
  SetAnimationTimeScale(0.5f);
  if (!gpc()->screen().MissionPanelOpen()) Material = "freeze";
  ScheduleNormal();
}

void EnemyController::Stun() {
  if (!SkeEnemy) return;
  // The walk is stopped by a zero time scale, not killed, so Normal can let it go on from the same
  // spot.
  SetWalkTimeScale(0);
  SetAnimationTimeScale(0);
  if (GOStunEffect) GOStunEffect->SetActive(true);
  SkeletonColor = Color{0.5f, 0.5f, 0.5f, 1};
  ScheduleNormal();
}

// Ends all three skill effects, whichever was running. Speeds are worked out afresh from SlowRate,
// so a boost that began or ended meanwhile is taken into account.
void EnemyController::Normal() {
  if (!SkeEnemy) return;
  SetWalkTimeScale(SlowRate());
  SetAnimationTimeScale(BaseAnimationSpeed() * SlowRate());
  SkeletonColor = Color::white();
  if (GOStunEffect) GOStunEffect->SetActive(false);
  if (GOCritEffect) GOCritEffect->SetActive(false);
  Material = "default";
}

// Halves whatever walk scale is in force, so a slowed zombie goes from 0.5 to 0.25 and a stunned
// one stays at 0. The animation reads the boost flag through SlowRate, so the flag has to be
// switched before this call.
void EnemyController::SlowBoost() {
  if (!SkeEnemy) return;
  SetWalkTimeScale(walkScale_ * 0.5f);
  SetAnimationTimeScale(BaseAnimationSpeed() * SlowRate());
}

void EnemyController::UnslowBoost() {
  if (!SkeEnemy) return;
  // Exactly undoes the halving. If Normal ran during the boost the scale is 0.5, and doubling it
  // gives the full 1.
  SetWalkTimeScale(walkScale_ * 2);
  SetAnimationTimeScale(BaseAnimationSpeed() * SlowRate());
}

// Covers the ways of being switched off that do not go through Despawn.
void EnemyController::OnDisable() {
  TMove.Kill();
  TNormal.Kill();
}
