// The map selection: every chapter's map in a sideways list, and the key progress of the one centred.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "ui/panel_ui_controller.h"

class GameObject;
class Image;
class MapItem;
class RectTransform;
class ScrollRectEnsureVisible;
class Text;

class MapSelectPanel : public PanelUIController {
 public:
  static constexpr int kMilestones = 4;
  static constexpr float kProgressWidth = 884;
  static constexpr Color kPassedTint{0.4f, 0.4f, 0.4f, 1};

  ScrollRectEnsureVisible* srev = nullptr;
  std::vector<MapItem*> Maps;  // one per map, then the one for maps still to come
  int CurrentMapIndex = 0;
  float opacitymax = 500;
  float scalemax = 100;
  GameObject* GOKeyProgress = nullptr;
  Text* TxtMapName = nullptr;
  Text* TxtKey = nullptr;
  Image* PrgKey = nullptr;
  Image* ImgMapToUnlock = nullptr;
  std::vector<std::string> SrMaps;
  std::array<Text*, kMilestones> TxtKeyLevel{};
  std::array<Image*, kMilestones - 1> SkeBoxKey{};
  std::array<GameObject*, kMilestones> GOTickKey{};
  std::array<RectTransform*, kMilestones> TfChapterProgress{};
  Image* ImgMapUnlock = nullptr;
  GameObject* GObtnGo = nullptr;

  void OnOpen();
  void ScrollToIndex(int index);
  void ScrollToNearest();
  void SetOpacityScale();
  void SetupKeyProgress();
  // The item for maps still to come: no lock, no progress.
  int ComingSoonIndex() const { return static_cast<int>(Maps.size()) - 1; }

  // The end of a drag settles on the nearest map; the items' look follows the list every frame.
  void LateUpdate() override;

 private:
  TweenHandle TOpen;
  bool wasDragging_ = false;
};
