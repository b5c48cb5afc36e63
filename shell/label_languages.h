// A plain text label whose text is the looked-up text of a key, set again when the language changes.
#pragma once

#include <string>

#include "engine/component.h"

class Text;

class LabelLanguages : public Component {
 public:
  std::string KEY;  // set in scene data
  Text* current_label = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The label shows the text of KEY; without a label, an error naming the object is logged.
  void SetText();
};
