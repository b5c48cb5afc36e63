// The one-line notice shown for refusals ("Not enough gold!"); also logged, for headless runs and tests.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/tween.h"
#include "shell/singleton.h"

class GameObject;
class Text;

class NoticeUI : public SingletonCore<NoticeUI> {
 public:
  Text* TxtContent = nullptr;
  GameObject* GOContent = nullptr;
  TweenHandle THide;  // the pending hide, on real time
  std::string LastNotice;

  // Shows `text` for 1.5 s of real time, replacing any notice on show.
  void ShowNotice(std::string_view text);
};
