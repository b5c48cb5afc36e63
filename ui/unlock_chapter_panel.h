// The chapter-unlock overlay: the finished chapter's map with its star, sparkles, then the change of scenery.
#pragma once

#include <string>
#include <vector>

#include "engine/tween.h"
#include "shell/singleton.h"

class Animator;
class GameObject;
class Image;
class ParticleSystem;

class UnlockChapterPanel : public SingletonCore<UnlockChapterPanel> {
 public:
  static constexpr float kEffectDelay = 2.1f, kChangeDelay = 5, kHideDelay = 1;

  ParticleSystem* PSEffect = nullptr;
  Image* ImgMapUnlock = nullptr;
  Animator* SkeMap = nullptr;           // the map's look; state "star"
  std::vector<std::string> SkeDataMap;  // the map picture of each chapter
  GameObject* GOOverlay = nullptr;      // the overlay itself; this component sits on its parent

  void SetupData();
  bool Showing() const;

 private:
  TweenHandle TEffect, TUnlock, THide;
};
