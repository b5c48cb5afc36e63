// Feedback: the mail link is built and checked by the settings panel's one safe builder.
#include "ui/feedback_panel.h"

#include "engine/log.h"
#include "engine/platform/platform.h"
#include "player/data_manager.h"
#include "ui/setting_panel.h"

void FeedbackPanel::OnSendFeedBack() {
  SUBJECT = SettingPanel::SupportSubject(ProductName);
  const std::string link = SettingPanel::MailLink(EMAIL_ADDRESS, SUBJECT, BODY);
  if (link.empty())
    Debug::LogError("The support mail address is not set or not a mail address; no mail opened");
  else
    Platform::OpenURL(link);
  dm()->GD.Rated = true;
  OnClose();
}
