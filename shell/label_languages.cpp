// Registers with the language table for as long as the label lives.
#include "shell/label_languages.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "shell/language.h"

void LabelLanguages::Awake() {
  current_label = GetComponent<Text>();
  Language::AddLableLanguage(this);
}

void LabelLanguages::Start() {
  SetText();
}

void LabelLanguages::OnDestroy() {
  Language::RemoveLaleLanguage(this);
}

void LabelLanguages::SetText() {
  if (!current_label) {
    Debug::LogError("Null " + gameObject().name());
    return;
  }
  // GetKey already turns backslash-n into this platform's line break and trims.
  current_label->text = Language::GetKey(KEY);
}
