// The short one-line notice shown for refusals ("Not enough gold!"). Its pop-up arrives with the main
// screen; until then the notice goes to the log, where headless runs and tests read it.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"
#include "shell/singleton.h"

class NoticeUI : public SingletonCore<NoticeUI> {
 public:
  void ShowNotice(std::string_view text) {
    LastNotice = std::string(text);
    Debug::Log("Notice: " + LastNotice);
  }
  std::string LastNotice;
};
