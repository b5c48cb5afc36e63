// The chapter-unlock overlay. Its screen arrives with the chapters and map selection; until then the
// request is logged and the battlefield changes chapter when the overlay would.
#pragma once

#include "battlefield/gameplay_controller.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class UnlockChapterPanel : public SingletonCore<UnlockChapterPanel> {
 public:
  TweenHandle TUnlock;
  void SetupData() {
    Debug::Log("Chapter unlock overlay requested");
    TUnlock.Kill();
    TUnlock = Tween::DelayedCall(
        5, [] { gpc()->UnlockChapter(); }, true);
    TUnlock.SetTarget(&gameObject());
  }
};
