// Plant set-up on a slot, the pot's fall, automatic opening and explosion, and the plant's first shot.
#include "battlefield/plant_controller.h"

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/clock_process.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"

// Prepares a plant for a new life on a slot, ready at once or hidden in a pot. SetupData clears
// the previous life and loads the level's data; a straight plant then goes directly to
// SetupDataNew, while a pot falls and waits for a tap or for AutoOpenPot. When the "explode"
// animation completes, SetupDataNew shows the plant and starts the shooting. A golden pot left to
// its timer is thrown away instead of opened.
int PlantController::ShotAnchorCount(int level) {
  if (level == 44) return 3;
  if (level == 29 || level == 69) return 2;
  return 1;
}

void PlantController::SetupData(int level, GridPlantController* slot, PlantShowUpType type) {
  // A copy taken again from the pool drops whatever its last life still had pending.
  KillPending();
  // KillPending covers tweens and the golden clock but not the shooting routine.
  CShootEnemy.Stop();

  CanTouch = true;
  Level = 0;
  AttackCountAnim = 0;
  CurrentTargetEnemy = nullptr;  // the zombie of an earlier life may still be walking
  // Angrying has to be cleared here, because Angry returns at once when it is already set and the
  // new life would miss its effect.
  ClickedOpenPot = IsPot = IsGoldPlant = beginDrag = Angrying = false;
  lastTapTime = timeBeginDrag = 0;
  if (GOEffectAngry) GOEffectAngry->SetActive(false);

  GridPlantParent = slot;
  Level = level;
  const auto& rows = gpr()->PlantDatas;
  int row = std::clamp(level, 0, static_cast<int>(rows.size()) - 1);
  if (!rows.empty()) PlantData = rows[static_cast<size_t>(row)];
  // The second modulo keeps a negative level in range: -1 gives 2, and 4 gives 1.
  SkillType = static_cast<PlantSkillType>(((level % 3) + 3) % 3);
  const auto& chances = gpr()->SkillChance;
  SkillChance =
      row >= 0 && static_cast<size_t>(row) < chances.size() ? chances[static_cast<size_t>(row)] : 0.0f;

  if (type != PlantShowUpType::Straight) sc()->PlaySound("flower_pot_land");
  IsPot = type != PlantShowUpType::Straight;

  if (slot) {
    slot->SetCurrentPlant(this);
    // CurrentPlant looks under the holder, so the plant must hang there; a slot without a holder
    // relies on the stored pointer alone.
    transform().SetParent(slot->PlantHolder ? slot->PlantHolder : &slot->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalScale({1, 1, 1});
  }

  if (SkePlant) {
    SkePlant->Initialize(true);
    SkePlant->SetSkin(std::to_string(level));
    SkePlant->Complete = [this](const std::string& a) { OnPlantAnimationComplete(a); };
  }
  int anchors = ShotAnchorCount(level);
  // Plants with several anchors call their first bone "bullet1", the others "bullet".
  if (BulletFollowBone) BulletFollowBone->SetBone(anchors > 1 ? "bullet1" : "bullet");
  if (BulletFollowBone2) BulletFollowBone2->SetBone("bullet2");
  if (BulletFollowBone3) BulletFollowBone3->SetBone("bullet3");

  if (SkePlant) {
    SkePlant->SetAnimation(0, "idleL", true);
    // A rate of 0 has no inverse, so playback stays at normal speed.
    SkePlant->timeScale = PlantData.Firerate > 0 ? static_cast<float>(1.0 / PlantData.Firerate) : 1.0f;
  }
  if (TxtLevel) TxtLevel->text = "Level " + std::to_string(Level + 1);

  if (SkePlant) SkePlant->gameObject().SetActive(type == PlantShowUpType::Straight);
  if (SkePot) SkePot->gameObject().SetActive(type != PlantShowUpType::Straight);
  // The figure's badge shows the level; the label speaks only for a plant still in its pot.
  if (TxtLevel) TxtLevel->gameObject().SetActive(type != PlantShowUpType::Straight);

  if (type == PlantShowUpType::Straight) {
    // Shooting has already started when SetupData returns for a straight plant.
    SetupDataNew();
    return;
  }
  if (SkePot) {
    SkePot->Initialize(true);
    SkePot->SetSkin(std::to_string(static_cast<int>(type) - 1));
    SkePot->SetAnimation(0, "fall", false);
    SkePot->Complete = [this](const std::string& a) { OnPotAnimationComplete(a); };
  }
  float delay = 5.0f;
  if (type == PlantShowUpType::Gold) {
    IsGoldPlant = true;
    if (TxtLevel) TxtLevel->text.clear();
    // Set after the data was loaded, so PlantData still belongs to the requested level while -1
    // keeps this plant out of merging.
    Level = -1;
    delay = kGoldPotSeconds;
    ShowGoldClock();
  } else if (dm()->GD.AutoMergeing) {
    // Automatic merging shortens the wait from 5 seconds; a golden pot took the branch above and
    // keeps its 7.
    delay = 0.5f;
  }
  TAutoSetupPlant = Tween::DelayedCall(
      delay, [this] { AutoOpenPot(); }, true);
  TAutoSetupPlant.SetTarget(&gameObject());
}

void PlantController::AutoOpenPot() {
  // Set first, so a tap during the explosion cannot start it again.
  ClickedOpenPot = true;
  if (IsGoldPlant) {
    trc()->LogEvent("BuyGoldenPlant", "type", "notClick");
    ThrowToTrash();
    return;
  }
  if (SkePot) SkePot->SetAnimation(0, "explode", false);
}

void PlantController::OnPotAnimationComplete(const std::string& animation) {
  if (animation == "fall") {
    if (SkePot) SkePot->SetAnimation(0, "idle", true);
    ClickedOpenPot = false;
  } else if (animation == "explode") {
    if (GOEffectGrow) GOEffectGrow->SetActive(true);
    SetupDataNew();
  }
}

void PlantController::OnPlantAnimationComplete(const std::string& animation) {
  if (!SkePlant) return;
  // Each finished action returns to the idle of its own side, and "income" counts as left. A
  // finished idle matches neither case and keeps looping.
  if (animation == "atkL" || animation == "atkL1" || animation == "atkL2" || animation == "atkL3" ||
      animation == "income")
    SkePlant->SetAnimation(0, "idleL", true);
  else if (animation == "atkR" || animation == "atkR1" || animation == "atkR2" || animation == "atkR3")
    SkePlant->SetAnimation(0, "idleR", true);
}

void PlantController::SetupDataNew() {
  if (SkePlant) SkePlant->gameObject().SetActive(true);
  if (SkePot) SkePot->gameObject().SetActive(false);
  if (TxtLevel) TxtLevel->gameObject().SetActive(false);
  // Cleared before the merge request below, since MergePartnerSlots passes over plants in pots.
  IsPot = false;
  // Comes before StartShoot so that the first wait is already the halved one.
  if (dm()->GD.Angrying) StartAngry();
  // Must precede StartShoot, or it would stop the routine just started.
  StopAllCoroutines();
  StartShoot();
  if (dm()->GD.AutoMergeing) gpc()->RequestAutoMerge();
}

void PlantController::ShowGoldClock() {
  if (!PfClockGoldPlant) return;
  // The clock gets the same 7 seconds as the pot's timer, so the two run out together.
  GOClockGoldPlant = gpr()->SpawnSomething(PfClockGoldPlant, transform().position(), 0, kGoldPotSeconds,
                                           &gameObject(), true);
  if (!GOClockGoldPlant) return;
  GOClockGoldPlant->transform().SetLocalPosition({0.45f, 0.35f, 0});  // on the pot's upper right
  if (auto* clock = GOClockGoldPlant->GetComponent<ClockProcess>())
    clock->SetupData(kGoldPotSeconds, nullptr);
}

void PlantController::OnDisable() {
  // Only hidden on its slot (the chapter change), a golden pot keeps its clock and still leaves on time.
  const bool hiddenGoldPot =
      IsGoldPlant && IsPot && GridPlantParent && GridPlantParent->CurrentPlant() == this;
  // ThrowToTrash clears GridPlantParent before despawning, so a discarded golden pot fails the
  // test above and is cleaned up here.
  if (!hiddenGoldPot) KillPending();
  CShootEnemy.Stop();
}
