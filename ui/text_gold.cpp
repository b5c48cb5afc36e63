// Floating number look: size, colour and sign say whether it is gold gained or damage dealt.
#include "ui/text_gold.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "player/tool_helper.h"

void TextGold::SetText(double value, bool showIcon, bool crit) {
  if (TxtGold) {
    TxtGold->fontSize = showIcon ? 60.0f : 50.0f;
    if (showIcon)
      TxtGold->color = Color::FromRgb(0xE1EB4C);
    else if (crit)
      TxtGold->color = Color::FromRgb(0xFF874C);
    else
      TxtGold->color = Color::white();
    std::string text = (showIcon ? "+" : "-") + ToolHelper::FormatDouble(value);
    if (showIcon && dm()->GD.DoubleRiching) text += " x2";
    TxtGold->text = text;
  }
  if (IconGold) IconGold->SetActive(showIcon);
}
