// One map of the map selection: its picture, its lock and its look (idle, off, star).
#pragma once

#include "shell/core_behaviour.h"

class Animator;
class CanvasGroup;
class GameObject;
class Image;
class MapSelectPanel;
class RectTransform;

enum class MapSelectType { idle = 0, off = 1, star = 2 };

class MapItem : public CoreBehaviour {
 public:
  int Index = 0;
  ::MapSelectType MapSelectType = ::MapSelectType::idle;
  RectTransform* Rect = nullptr;
  CanvasGroup* CG = nullptr;
  Image* ImgMap = nullptr;
  Animator* SkeMap = nullptr;  // states "idle", "off" and "star"
  GameObject* GOLock = nullptr;
  MapSelectPanel* Panel = nullptr;

  void OnSelectMap();
  void SetMapType(::MapSelectType type);
};
