// Notice display: restart the appearance on every notice and give each one its full time.
#include "ui/notice_ui.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/text.h"

void NoticeUI::ShowNotice(std::string_view text) {
  LastNotice = std::string(text);
  Debug::Log("Notice: " + LastNotice);
  if (TxtContent) TxtContent->text = LastNotice;
  THide.Kill();
  if (!GOContent) return;
  // Off and on again so its appearance animation starts over.
  GOContent->SetActive(false);
  GOContent->SetActive(true);
  GameObject* content = GOContent;
  THide = Tween::DelayedCall(
      1.5f, [content] { content->SetActive(false); }, /*realTime=*/true);
  THide.SetTarget(content);
}
