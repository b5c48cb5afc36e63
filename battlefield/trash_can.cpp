// The trash can's animations, its drop area and its answer to a tap.
#include "battlefield/trash_can.h"

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/time.h"

void TrashCan::Start() {
  if (SkeTrash) {
    SkeTrash->Complete = [this](const std::string& a) { OnAnimationComplete(a); };
    SkeTrash->visible = false;
  }
  if (Col) Col->SetEnabled(false);
}

void TrashCan::Update() {
  if (isEnable || !isTouching) return;
  for (GridPlantController* slot : gpc()->GridPlants) {
    PlantController* plant = slot ? slot->CurrentPlant() : nullptr;
    if (plant && plant->beginDrag && Time::time() - plant->timeBeginDrag >= 0.2) {
      TurnOnTrash();
      return;
    }
  }
}

void TrashCan::TurnOnTrash() {
  isEnable = true;
  if (Col) Col->SetEnabled(true);
  if (SkeTrash) {
    SkeTrash->visible = true;
    SkeTrash->SetAnimation(0, "click", false);
  }
  // A finger already resting on the can counts as having entered it.
  GameObject* hovered = EventSystem::Get().hovered();
  for (Transform* t = hovered ? &hovered->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &gameObject()) {
      OnPointerEnter(EventSystem::Get().eventData());
      break;
    }
}

void TrashCan::TurnOffTrash() {
  gpc()->CancelShowHandTrashTut();
  isEnable = false;
  if (Col) Col->SetEnabled(false);
  if (SkeTrash) SkeTrash->SetAnimation(0, "end", false);
}

void TrashCan::PlayDone() {
  if (SkeTrash) SkeTrash->SetAnimation(0, "end", false);
}

void TrashCan::OnAnimationComplete(const std::string& animation) {
  if (animation != "end" || TDeactive.IsActive()) return;
  TDeactive = Tween::DelayedCall(
      0.1f,
      [this] {
        if (SkeTrash && !isEnable) SkeTrash->visible = false;
      },
      true);
  TDeactive.SetTarget(&gameObject());
}

void TrashCan::OnPointerEnter(const PointerEventData&) {
  // The can's body is always there for taps; only the drop area, out during a drag, takes plants.
  if (!isEnable) return;
  gpc()->TrashColling = true;
  if (isTouching && SkeTrash) SkeTrash->SetAnimation(0, "start", false);
}

void TrashCan::OnPointerExit(const PointerEventData&) {
  gpc()->TrashColling = false;
  if (isTouching && SkeTrash) SkeTrash->SetAnimation(0, "none", false);
}

void TrashCan::OnPointerClick(const PointerEventData&) {
  // Asked of the panels, not of the time scale: an ad stops time too.
  if (gpc()->screen().PanelOpen() || gpc()->tutorial().IsShowingTrashTut()) return;
  if (SkeTrash) {
    SkeTrash->visible = true;
    SkeTrash->SetAnimation(0, "click", false);
  }
  gpc()->Refuse("Drag plant here to throw it away!");
}
