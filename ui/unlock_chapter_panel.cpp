// The overlay's timing runs on real time: a result panel may hold the game paused behind it.
#include "ui/unlock_chapter_panel.h"

#include <algorithm>

#include "battlefield/gameplay_controller.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/ui/image.h"
#include "player/data_manager.h"

void UnlockChapterPanel::SetupData() {
  // The stage already belongs to the next chapter: the picture is of the one just completed.
  const int finished = std::max(0, dm()->Chapter() - 1);
  if (ImgMapUnlock && !SkeDataMap.empty())
    ImgMapUnlock->sprite = SkeDataMap[static_cast<size_t>(std::min<int>(finished, SkeDataMap.size() - 1))];
  if (SkeMap) {
    SkeMap->Rebind();
    SkeMap->Play("star");
  }
  gameObject().SetActive(true);
  if (GOOverlay) GOOverlay->SetActive(true);

  for (TweenHandle* t : {&TEffect, &TUnlock, &THide}) t->Kill();
  TEffect = Tween::DelayedCall(
      kEffectDelay,
      [this] {
        if (PSEffect) PSEffect->Play();
      },
      true);
  TEffect.SetTarget(&gameObject());
  TUnlock = Tween::DelayedCall(
      kChangeDelay, [] { gpc()->UnlockChapter(); }, true);
  TUnlock.SetTarget(&gameObject());
  THide = Tween::DelayedCall(
      kChangeDelay + kHideDelay,
      [this] {
        if (GOOverlay) GOOverlay->SetActive(false);
      },
      true);
  THide.SetTarget(&gameObject());
}

bool UnlockChapterPanel::Showing() const {
  return GOOverlay && GOOverlay->activeInHierarchy();
}
