// One research track in the lab: what its next research needs, or the running research with its skips.
#pragma once

#include <vector>

#include "engine/routine.h"
#include "engine/tween.h"
#include "player/game_data.h"
#include "shell/singleton.h"
#include "tables/lab_research_data.h"

class Animator;
class Button;
class GameObject;
class Image;
class LabResearchPanel;
class Text;

class LabResearchUIElement : public CoreBehaviour {
 public:
  GameObject* research = nullptr;  // shown when a research can be started
  GameObject* cooldown = nullptr;  // shown while one runs
  GameObject* maxLevel = nullptr;  // shown once every level is researched
  Text* txtWaterNeed = nullptr;
  Text* txtPlantLevelNeed = nullptr;
  Text* txtTimeResearch = nullptr;
  Button* btnResearch = nullptr;
  std::vector<Image*> imgToGrey;  // drawn grey while the plant condition is not met
  Image* imgProcessCooldown = nullptr;
  Text* txtTimeCooldown = nullptr;
  Text* txtGemNeed = nullptr;
  Button* btnSkip = nullptr;
  Button* btnWatch = nullptr;
  Button* btnSkipFree = nullptr;  // offered while the track's tutorial is not done
  Image* imgPlant = nullptr;
  Text* txtPlantLevel = nullptr;
  Animator* skeEffectUpgrade = nullptr;  // "start" when a level is gained
  Text* txtDes = nullptr;
  LabResearchPanel* Panel = nullptr;

  const LabResearchSingleDatabase* labDatabase = nullptr;
  LabResearchPlayerSingleData* labData = nullptr;
  bool isManual = true;
  int waterNeed = 0;
  int levelPlantNeed = 0;
  int gemNeed = 3;

  void Check();
  void InitData();
  void OnClickResearch();
  void OnSkip();
  void OnSkipFree();
  void OnWatch();
  void OnWatchDone();
  void OnEnable() override;

  // Gems that skip `secondsLeft` at research level `level`: one per TimeReduce minutes, at least one.
  static int GemsToSkip(const LabResearchDatabase& table, int level, int secondsLeft);
  // The entry of `list` for research level `level`; the last one past its end, 0 for an empty list.
  static int AtLevel(const std::vector<int>& list, int level);

 private:
  Routine IUpdateCooldown();
  void ShowCooldown();
  RoutineHandle CCooldown;
  TweenHandle TCheck;
};
