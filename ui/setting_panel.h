// The settings panel: sound, music and vibration switches, the store page and the support mail.
#pragma once

#include <string>
#include <string_view>

#include "ui/panel_ui_controller.h"

class ScaleButton;
class Text;
class ToggleButton;

class SettingPanel : public PanelUIController {
 public:
  static constexpr std::string_view kStoreLink = "market://details?id=com.tavrin.sproutwall";

  ToggleButton *TBSFX = nullptr, *TBBGM = nullptr, *TBVIB = nullptr;
  Text *TxtVer = nullptr, *TxtDeviceID = nullptr;
  ScaleButton* BtnSaveProgress = nullptr;  // the cloud-save entry; absent until accounts exist
  ScaleButton* BtnCheckUpdate = nullptr;
  std::string EMAIL_ADDRESS;  // the support address, from the deployment's settings
  std::string ProductName = "Sproutwall";
  std::string SUBJECT, BODY;

  void OnOpen();
  void OnRateAndCheckUpdate();
  void OnContact();

  // The support mail's subject: product, version, device identifier and model, before any cleaning.
  static std::string SupportSubject(std::string_view productName);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, the subject and body cleaned and
  // percent-encoded so that no text can add or change a field of the link. Empty when the address is not
  // a plain mail address.
  static std::string MailLink(std::string_view address, std::string_view subject, std::string_view body);
  // Without control characters (C0, DEL, C1) and without the typographic apostrophe.
  static std::string CleanText(std::string_view text);
  static bool IsMailAddress(std::string_view address);
  // The support address of <data dir>/settings.json or the built-in settings ("support": {"mail": ...}).
  static std::string ReadSupportAddress();
};
