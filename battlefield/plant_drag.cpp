// Touching plants: tap to open a pot, double tap to merge, drag to move, swap, merge or throw away.
#include <vector>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "battlefield/trash_can.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "player/data_manager.h"
#include "shell/singleton_lookup.h"
#include "shell/smart_pool.h"
#include "shell/sound_controller.h"
#include "tables/game_play_resource.h"

namespace {

using Quorvane::Tools::SmartPool;

// Turns touches into opened pots, merges, moves, swaps and discards. OnPointerDown opens a pot or
// lights the partner slots, and a quick second tap starts MergeAuto; a drag runs from OnBeginDrag
// through OnDrag to OnEndDrag, which decides by the trash flag and by CurrentGridPlant, the slot
// last entered. Tapped and dragged merges both end in Merge, which replaces two plants with a new
// one. The field's mergingAuto admits one animated merge at a time and also blocks drags.
void HideAllGlows() {
  for (GridPlantController* slot : GameplayController::Instance()->GridPlants)
    if (slot) slot->ShowGlow(false);
}

// The finger's world position at the depth the drag started from.
Vector3 FingerWorld(const PointerEventData& data, float depth) {
  return Camera::main()->ScreenToWorldPoint({data.position.x, data.position.y, depth});
}

}  // namespace

std::vector<GridPlantController*> PlantController::MergePartnerSlots() const {
  std::vector<GridPlantController*> slots;
  // Two plants of level 68 can still make a 69, which is the top and finds no partner.
  if (IsGoldPlant || Level < 0 || Level > 68) return slots;
  for (GridPlantController* slot : gpc()->GridPlants) {
    if (!slot || slot == GridPlantParent) continue;
    PlantController* other = slot->CurrentPlant();
    if (other && other != this && other->Level == Level && !other->IsPot && !other->IsGoldPlant)
      slots.push_back(slot);
  }
  return slots;
}

void PlantController::OnPointerDown(const PointerEventData&) {
  if (!CanTouch) return;
  gpc()->OnCancelHand.Invoke();
  if (IsPot) {
    if (IsGoldPlant) {
      // The tap only raises the event; the pot's timer is not stopped here.
      gpc()->OnGoldenPotTapped.Invoke(this);
    } else if (!ClickedOpenPot) {
      // Otherwise AutoOpenPot could restart the explosion while it is playing.
      TAutoSetupPlant.Kill();
      if (SkePot) {
        SkePot->ClearTracks();
        SkePot->SetToSetupPose();
        SkePot->SetAnimation(0, "explode", false);
      }
      ClickedOpenPot = true;
    }
    return;
  }
  ListGPCLevel = MergePartnerSlots();
  for (GridPlantController* slot : ListGPCLevel) slot->ShowGlow(true);
  float now = static_cast<float>(Time::time());
  // With tapTime at 0.4, taps at 10.0 and 10.3 merge, while 10.0 and 10.5 do not. The time is
  // stored after every tap, so a third one at 10.6 again counts as the second of a pair.
  if (now - lastTapTime < tapTime) MergeAuto();
  lastTapTime = now;
}

void PlantController::OnPointerUp(const PointerEventData&) {
  // OnPointerDown leaves before lighting any slot for a golden plant, so there is nothing to hide.
  if (IsGoldPlant) return;
  HideAllGlows();
}

bool PlantController::MergeAuto() {
  GameplayController* field = gpc();
  if (field->mergingAuto) return false;
  std::vector<GridPlantController*> partners = MergePartnerSlots();
  if (partners.empty()) return false;
  PlantController* partner = partners.front()->CurrentPlant();
  // The partner flies here and is the one that calls Merge, so the target has to be this plant's
  // slot; the result stays where the player tapped.
  field->CurrentGridPlant = GridPlantParent;
  field->mergingAuto = true;
  partner->movingToMerge = true;
  Tween::Move(partner->transform(), transform().position(), 0.3f).OnComplete([partner, field] {
    // Cleared before Merge, which despawns the partner: KillPending would otherwise treat the
    // finished flight as an interrupted one.
    partner->movingToMerge = false;
    partner->Merge();
    // Released only after Merge, because until then slots must not overwrite CurrentGridPlant on
    // pointer entry.
    field->mergingAuto = false;
  });
  return true;
}

void PlantController::Merge() {
  GameplayController* field = gpc();
  GridPlantController* target = field->CurrentGridPlant;
  PlantController* other = target ? target->CurrentPlant() : nullptr;
  // An empty target, or this plant's own slot, leaves nothing to merge with.
  if (!other || other == this) {
    ResetPosition();
    return;
  }
  const int level = Level + 1;
  // Read now, while the plant still has its pose, and used for the effect after it has left the
  // grid.
  float anchorRotation = TfBullet ? TfBullet->rotation() : 0.0f;

  SmartPool::Instance()->Despawn(&other->gameObject());
  target->SetCurrentPlant(nullptr);
  if (GridPlantParent && GridPlantParent->CurrentPlant() == this) GridPlantParent->SetCurrentPlant(nullptr);
  // Off the old holder at once, so the old slot reads empty for everything below.
  transform().SetParent(nullptr, true);
  GridPlantParent = nullptr;
  Level = level;

  // The result is a new plant, not this one upgraded. Both old plants have left their slots by
  // now, so it takes the target alone.
  PlantController* merged = field->AddPlant(PlantShowUpType::Straight, level, target->ID, true);
  Trace::Event("merge", {level, target->ID});
  if (merged && merged->SkePlant) merged->SkePlant->SetAnimation(0, "income", false);

  DataManager* store = dm();
  if (level > store->HighestPlantLevel()) {
    store->SetHighestPlantLevel(level);
    field->OnNewPlantLevel.Invoke(level);
    // Levels count from 0, so the first one to pass is 3, labelled "Level 4". As it must also beat
    // the record, this runs once per new height.
    if (level > 2) {
      store->GD.GoldenPlantBorn = true;
      store->GD.AutoPlantBornCount = 0;
    }
  }

  sc()->PlaySound("merge_success");
  if (field->PfMergeEffect && merged) {
    GameObject* effect =
        gpr()->SpawnSomething(field->PfMergeEffect, target->transform().position() + Vector3{0, 1, 0},
                              anchorRotation, 2.0f, &merged->gameObject(), false);
    if (effect) effect->transform().SetLocalScale({1, 1, 1});
  }

  // This and the later save are bound to the field, not to this plant: the despawn at the end of
  // Merge would let KillPending cancel them.
  Tween::DelayedCall(
      0.2f, [field] { field->CheckGetDrone(); }, true)
      .SetTarget(&field->gameObject());
  field->OnPlantMerged.Invoke();
  Tween::DelayedCall(
      0.05f, [field] { field->SaveGridPlants(); }, true)
      .SetTarget(&field->gameObject());

  TrashCan* can = TrashCan::Instance();
  can->isTouching = false;
  can->PlayDone();
  beginDrag = false;
  store->CheckAndIncreaseDailyMission(DailyMissionRequest::MergePlant, 1);
  // Comes last, since the steps above still use this plant's members.
  SmartPool::Instance()->Despawn(&gameObject());
}

void PlantController::MoveToNewGrid(GridPlantController* slot) {
  if (!slot) return;
  // The old slot keeps its reference when a swap has already put the other plant there.
  if (GridPlantParent && GridPlantParent->CurrentPlant() == this) GridPlantParent->SetCurrentPlant(nullptr);
  slot->SetCurrentPlant(this);
  GridPlantParent = slot;
  // Under the holder, which is where a slot looks for its plant.
  transform().SetParent(slot->PlantHolder ? slot->PlantHolder : &slot->transform(), false);
  transform().SetLocalPosition({0, 0, 0});
  // Saved only once both slot references and the parent are settled.
  gpc()->SaveGridPlants();
  // A plant in its pot has its figure hidden, so it moves without the animation.
  if (SkePlant && !IsPot) SkePlant->SetAnimation(0, "income", false);
  gpc()->OnPlantMoved.Invoke();
}

void PlantController::SwapPlant() {
  GridPlantController* target = gpc()->CurrentGridPlant;
  PlantController* other = target ? target->CurrentPlant() : nullptr;
  GridPlantController* mine = GridPlantParent;
  // After this the old slot already holds the other plant, so the move below sees a stranger there
  // and does not clear it. Each move saves; the second save records the finished swap.
  if (other && mine) other->MoveToNewGrid(mine);
  MoveToNewGrid(target);
}

void PlantController::ResetPosition() {
  // A drag changes only the position, never the parent, so local zero is the plant's place on its
  // slot.
  transform().SetLocalPosition({0, 0, 0});
}

void PlantController::ThrowToTrash(bool animate) {
  GameplayController* field = gpc();
  if (GridPlantParent && GridPlantParent->CurrentPlant() == this) GridPlantParent->SetCurrentPlant(nullptr);
  GridPlantParent = nullptr;
  // The slot is emptied and the plant returned before the save, which keeps it out of the record.
  SmartPool::Instance()->Despawn(&gameObject());
  field->SaveGridPlants();
  if (animate) TrashCan::Instance()->PlayDone();
  Tween::DelayedCall(
      0.2f, [field] { field->CheckGetDrone(); }, true)
      .SetTarget(&field->gameObject());
  field->OnPlantThrown.Invoke();
  // Every plant left on the grid becomes touchable again, whichever had been blocked before the
  // throw.
  for (GridPlantController* slot : field->GridPlants)
    if (PlantController* plant = slot ? slot->CurrentPlant() : nullptr) plant->CanTouch = true;
}

void PlantController::OnBeginDrag(const PointerEventData& data) {
  const FieldTutorial& tut = gpc()->tutorial();
  // During the trash lesson only the lesson's own plant may be dragged.
  if (gpc()->mergingAuto || !CanTouch || (tut.IsShowingTrashTut() && tut.TrashTutPlant() != this)) return;
  beginDrag = true;
  timeBeginDrag = static_cast<float>(Time::time());
  TrashCan::Instance()->isTouching = true;
  screenPoint = Camera::main()->WorldToScreenPoint(transform().position());
  // Keeps the grip point: with the plant at x 2.0 and the finger at 2.3 the offset is -0.3, so a
  // finger at 5.0 puts the plant at 4.7.
  offset = transform().position() - FingerWorld(data, screenPoint.z);
  ListGPCLevel = MergePartnerSlots();
  for (GridPlantController* slot : ListGPCLevel) slot->ShowGlow(true);
  gpc()->OnCancelHand.Invoke();
  gameObject().overrideSorting = true;
  gameObject().sortingOrder = 8;
}

void PlantController::OnDrag(const PointerEventData& data) {
  const FieldTutorial& tut = gpc()->tutorial();
  // A drag whose start was refused has no offset to keep.
  if (!beginDrag || !CanTouch || (tut.IsShowingTrashTut() && tut.TrashTutPlant() != this)) return;
  transform().SetPosition(FingerWorld(data, screenPoint.z) + offset);
}

void PlantController::OnEndDrag(const PointerEventData&) {
  GameplayController* field = gpc();
  const FieldTutorial& tut = field->tutorial();
  if (!beginDrag || !CanTouch || (tut.IsShowingTrashTut() && tut.TrashTutPlant() != this)) return;
  gameObject().overrideSorting = false;
  TrashCan* can = TrashCan::Instance();
  if (can->isEnable) can->TurnOffTrash();
  beginDrag = false;
  can->isTouching = false;
  HideAllGlows();
  // A merge that began during the drag is using CurrentGridPlant, so this drop is undone.
  if (field->mergingAuto) {
    ResetPosition();
    return;
  }
  // While tutorial content is showing, the can accepts a plant only in the trash lesson; otherwise
  // the drop is judged by its slot below.
  if (field->TrashColling && (!tut.TutContentShowing() || tut.IsShowingTrashTut())) {
    ThrowToTrash(true);
    return;
  }
  const bool overTrash = field->TrashColling;
  const bool trashTut = tut.IsShowingTrashTut();
  GridPlantController* target = field->CurrentGridPlant;
  PlantController* other = target ? target->CurrentPlant() : nullptr;
  if (!target) {
    ResetPosition();
  } else if (other && other->Level == Level && target != GridPlantParent && !other->IsPot && !IsPot &&
             Level <= 68 && !IsGoldPlant) {
    // The lesson allows nothing but the throw, so even a fitting merge, swap or move goes back.
    if (trashTut)
      ResetPosition();
    else
      Merge();
  } else if (other || target->Locked) {
    // A plant dropped on its own slot finds itself as the other plant and is sent back here. A
    // level 3 dropped on a level 5 elsewhere swaps.
    if (target == GridPlantParent || target->Locked || trashTut)
      ResetPosition();
    else
      SwapPlant();
  } else if (trashTut) {
    ResetPosition();
  } else {
    // What remains is an unlocked, empty slot; pots and golden plants may move there too.
    MoveToNewGrid(target);
  }
  // Reached only when the can did not take the plant, so it still has to be closed.
  if (overTrash) can->PlayDone();
}

void PlantController::OnApplicationPause(bool pause) {
  if (!pause || !beginDrag) return;
  const PointerEventData& data = EventSystem::Get().eventData();
  // The release may not arrive once the app is paused, so the drag is finished as a drop with the
  // current event data.
  OnPointerUp(data);
  OnEndDrag(data);
}

void PlantController::Angry() {
  if (Angrying) return;
  Angrying = true;
  // Normal halves what is doubled here, and the flag checks in both keep them paired: speed 2
  // becomes 4 and returns to 2.
  if (SkePlant) SkePlant->timeScale *= 2;
  if (GOEffectAngry) GOEffectAngry->SetActive(true);
}

void PlantController::Normal() {
  if (!Angrying) return;
  Angrying = false;
  if (SkePlant) SkePlant->timeScale *= 0.5f;
  if (GOEffectAngry) GOEffectAngry->SetActive(false);
}

void PlantController::KillPending() {
  TAutoSetupPlant.Kill();
  Tween::Kill(&gameObject());
  if (movingToMerge) {
    // Taken away mid-flight: the merge it was flying into will not happen.
    movingToMerge = false;
    // An interrupted flight does not reach its completion step, so the flag is released here; left
    // set, it would refuse all later merges and drags. The lookup may return null, hence the
    // check.
    if (GameplayController* field = Quorvane::Tools::SingletonSlot<GameplayController>::Get())
      field->mergingAuto = false;
  }
  if (GOClockGoldPlant) {
    // Only while it still hangs on this plant: once its lifetime ran out it may serve someone else.
    bool ours = false;
    for (Transform* t = GOClockGoldPlant->transform().parent(); t && !ours; t = t->parent())
      ours = t == &transform();
    if (ours)
      if (SmartPool* pool = Quorvane::Tools::SingletonSlot<SmartPool>::Get()) pool->Despawn(GOClockGoldPlant);
    // Forgotten in either case, so a later life cannot despawn a clock that now hangs elsewhere.
    GOClockGoldPlant = nullptr;
  }
}
