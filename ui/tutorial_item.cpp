// What a step's name says about how it shows.
#include "ui/tutorial_item.h"

bool TutorialItem::IsHardTut() const {
  return ID.find("HardTut") != std::string::npos;
}

bool TutorialItem::PausesGame() const {
  // Matching is by substring, so "AngryTut2" pauses the game through "Angry", while an ID built on
  // "HardTut" alone matches nothing here and returns false.
  for (const char* kind : {"Angry", "AutoMerge", "DoubleRich", "FastGen", "Lab"})
    if (ID.find(kind) != std::string::npos) return true;
  return false;
}

bool TutorialItem::IsBoosterSecondStep() const {
  return ID == "AngryTut2" || ID == "AutoMergeTut2" || ID == "DoubleRichTut2" || ID == "FastGenTut2";
}
