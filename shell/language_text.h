// A rich text label set once, when it starts, to the looked-up text of its key.
#pragma once

#include <string>

#include "engine/component.h"

class Text;

class LanguageText : public Component {
 public:
  std::string Key;  // empty: the label keeps its text
  Text* Txt = nullptr;

  void Start() override;
};
