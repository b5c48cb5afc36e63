// The feedback offer for a player who would rather not rate: a prepared mail to the support address.
#pragma once

#include <string>

#include "ui/panel_ui_controller.h"

class Button;

class FeedbackPanel : public PanelUIController {
 public:
  std::string EMAIL_ADDRESS;  // the support address, from the deployment's settings
  std::string ProductName = "Sproutwall";
  std::string SUBJECT, BODY;
  Button *BtnSend = nullptr, *BtnClose = nullptr;

  // Opens the same mail as the settings' contact button; no more rating prompts after it.
  void OnSendFeedBack();
};
