// The floating number shown for gold gains and zombie damage.
#pragma once

#include "shell/core_behaviour.h"

class GameObject;
class Text;

class TextGold : public CoreBehaviour {
 public:
  GameObject* IconGold = nullptr;
  Text* TxtGold = nullptr;

  // A gain ("+", coin icon, " x2" while double rich runs) or a hit ("-", orange when critical).
  void SetText(double value, bool showIcon, bool crit);
};
