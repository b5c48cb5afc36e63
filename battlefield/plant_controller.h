// One plant on the grid: its level, balance row and skill, and how it is placed (straight or in a pot).
#pragma once

#include <string>
#include <vector>

#include "battlefield/battlefield_types.h"
#include "engine/math.h"
#include "engine/pointer_events.h"
#include "engine/prefab.h"
#include "engine/tween.h"
#include "shell/singleton.h"
#include "tables/balance_records.h"

class BoneFollower;
class EnemyController;
class GridPlantController;
class SkeletonAnimation;
class Text;

class PlantController : public CoreBehaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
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
  const Prefab* PfClockGoldPlant = nullptr;  // the count-down shown on a golden pot
  static constexpr int kGoldPotSeconds = 7;  // a golden pot left alone this long is thrown away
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
  // (Re)starts the shooting routine.
  void StartShoot();
  void ShootEnemy();
  // The oldest live zombie within this slot's reach, or null.
  EnemyController* GetAvailEnemy() const;
  void SetAttackCountAnim(int value);
  // Handles the attack animation's "onatk" event: releases a bullet at the current anchor.
  void OnAttackEvent(const std::string& event);
  bool InReach(const EnemyController* enemy) const;
  Routine IShootEnemy();
  // ---- end shooting ----

  // ---- touch, merging, discarding, angry ----
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  // One animated merge with the first partner in grid order; false when none or one is under way.
  bool MergeAuto();
  // Merges this plant into the plant of CurrentGridPlant, which has the same level.
  void Merge();
  void MoveToNewGrid(GridPlantController* slot);
  void SwapPlant();
  void ResetPosition();
  // Back to the pool and out of the record; `animate` closes the trash can.
  void ThrowToTrash(bool animate = true);
  void OnApplicationPause(bool pause) override;
  // The slots (other than this plant's) holding a plant of the same level, out of its pot, below 69.
  std::vector<GridPlantController*> MergePartnerSlots() const;
  void Angry();
  void Normal();
  void StartAngry() { Angry(); }
  // Drops whatever this life still has pending: the pot opening, its tweens and the golden clock.
  void KillPending();
  bool movingToMerge = false;  // this plant is the partner flying into an animated merge
  // ---- end touch, merging, discarding, angry ----

  // Levels 29, 44 and 69 shoot from two or three anchors.
  static int ShotAnchorCount(int level);

  void OnDisable() override;

 private:
  void OnPlantAnimationComplete(const std::string& animation);
  void OnPotAnimationComplete(const std::string& animation);
  void AutoOpenPot();
  void ShowGoldClock();
};
