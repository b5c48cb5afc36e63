// One plant on the grid: its level, balance row and skill, and how it is placed (straight or in a pot).
#pragma once

#include <string>
#include <vector>

#include "battlefield/battlefield_types.h"
#include "engine/math.h"
#include "engine/prefab.h"
#include "engine/tween.h"
#include "shell/singleton.h"
#include "tables/balance_records.h"

class BoneFollower;
class EnemyController;
class GridPlantController;
class SkeletonAnimation;
class Text;

class PlantController : public CoreBehaviour {
 public:
  int Level = 0;  // 0 to 69; -1 for a golden plant
  ::PlantData PlantData;
  GridPlantController* GridPlantParent = nullptr;
  PlantSkillType SkillType = PlantSkillType::Slow;
  float SkillChance = 0;  // percent per hit
  float SpeedBullet = 1;  // world units per second
  EnemyController* CurrentTargetEnemy = nullptr;
  bool CanTouch = true;
  int AttackCountAnim = 0;
  bool IsPot = false;
  bool ClickedOpenPot = false;
  bool IsGoldPlant = false;
  TweenHandle TAutoSetupPlant;
  GameObject* GOClockGoldPlant = nullptr;
  RoutineHandle CShootEnemy;
  bool Angrying = false;
  float tapTime = 0.4f;
  float lastTapTime = 0;
  bool beginDrag = false;
  float timeBeginDrag = 0;
  Vector3 screenPoint;
  Vector3 offset;
  std::vector<GridPlantController*> ListGPCLevel;

  // Scene references.
  SkeletonAnimation* SkePlant = nullptr;
  SkeletonAnimation* SkePot = nullptr;
  Text* TxtLevel = nullptr;
  const Prefab* PfBullet = nullptr;
  Transform* TfBullet = nullptr;
  Transform* TfBullet2 = nullptr;
  Transform* TfBullet3 = nullptr;
  BoneFollower* BulletFollowBone = nullptr;
  BoneFollower* BulletFollowBone2 = nullptr;
  BoneFollower* BulletFollowBone3 = nullptr;
  GameObject* GOEffectAngry = nullptr;
  GameObject* GOEffectGrow = nullptr;

  void SetupData(int level, GridPlantController* slot, PlantShowUpType type);
  void SetupDataNew();
  // ---- shooting (combat) ----
  // The shooting routine arrives with the fight itself.
  void StartShoot() {}
  // ---- end shooting ----

  // ---- touch, merging, discarding, angry ----
  // Hands the plant back to the pool and clears its slot in the record.
  void ThrowToTrash();
  // The angry look and double speed arrive with the boosters.
  void StartAngry() {}
  // ---- end touch, merging, discarding, angry ----

  // Levels 29, 44 and 69 shoot from two or three anchors.
  static int ShotAnchorCount(int level);

  void OnDisable() override;

 private:
  void OnPlantAnimationComplete(const std::string& animation);
  void OnPotAnimationComplete(const std::string& animation);
  void AutoOpenPot();
};
