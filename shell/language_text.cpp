// Does not follow later language changes: these labels are filled by code that sets them again itself.
#include "shell/language_text.h"

#include "engine/ui/text.h"
#include "shell/language.h"

void LanguageText::Start() {
  Txt = GetComponent<Text>();
  if (Txt && !Key.empty()) Txt->text = Language::GetKey(Key);
}
