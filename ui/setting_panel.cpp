// Settings: the switches shown from the record, and the two outside links opened through the platform.
#include "ui/setting_panel.h"

#include <nlohmann/json.hpp>

#include <regex>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/settings_texts.h"
#include "ui/scale_button.h"
#include "ui/toggle_button.h"

namespace {
constexpr Vector2 kCheckUpdateBeside{185, 341};  // next to the save-progress button
constexpr Vector2 kCheckUpdateAlone{0, 341};

// The "mail" of a settings text's "support" object, or empty.
std::string SupportMail(const std::string& text, const std::string& origin) {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so it
  // ends in the same empty result as settings of the wrong shape.
  nlohmann::json settings = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) return {};
  auto support = settings.find("support");
  if (support == settings.end()) return {};
  auto mail = support->is_object() ? support->find("mail") : support->end();
  if (!support->is_object() || mail == support->end()) return {};
  // Only a "mail" entry that is present but unusable is logged; a missing one is normal and
  // returns empty silently.
  if (mail->is_string() && SettingPanel::IsMailAddress(mail->get<std::string>()))
    return mail->get<std::string>();
  Debug::LogError("Settings " + origin + ": \"support.mail\" must be a mail address; ignored");
  return {};
}
}  // namespace

void SettingPanel::OnOpen() {
  PanelUIController::OnOpen();
  const GameData& gd = dm()->GD;
  if (TBSFX) TBSFX->OnToggleIdle(gd.SFXOn);
  if (TBBGM) TBBGM->OnToggleIdle(gd.BGMOn);
  if (TBVIB) TBVIB->OnToggleIdle(gd.VIBOn);
  if (TxtVer) TxtVer->text = "Ver " + Platform::ApplicationVersion();
  if (TxtDeviceID) TxtDeviceID->text = Platform::DeviceUniqueIdentifier();
  // Nobody can sign in yet, so the save-progress entry stays hidden.
  const bool saveShown = BtnSaveProgress && BtnSaveProgress->gameObject().activeSelf();
  // Placed anew at each opening: x is 185 when the save button is active and 0 when it is absent
  // or hidden.
  if (BtnCheckUpdate)
    if (auto* rect = BtnCheckUpdate->gameObject().GetComponent<RectTransform>())
      rect->SetAnchoredPosition(saveShown ? kCheckUpdateBeside : kCheckUpdateAlone);
}

void SettingPanel::OnRateAndCheckUpdate() {
  Platform::OpenURL(kStoreLink);
  OnClose();
}

void SettingPanel::OnContact() {
  // Rebuilt on each tap and left uncleaned here, because MailLink does the cleaning. An empty link
  // is logged and the panel closes all the same.
  SUBJECT = SupportSubject(ProductName);
  const std::string link = MailLink(EMAIL_ADDRESS, SUBJECT, BODY);
  if (link.empty())
    Debug::LogError("The support mail address is not set or not a mail address; no mail opened");
  else
    Platform::OpenURL(link);
  OnClose();
}

std::string SettingPanel::SupportSubject(std::string_view productName) {
  return std::string(productName) + "_Ver:" + Platform::ApplicationVersion() +
         "_User:" + Platform::DeviceUniqueIdentifier() + "_Device:" + Platform::DeviceModel();
}

// Works on UTF-8 bytes in one pass, dropping unwanted sequences whole and copying the rest
// unchanged. "Tom’s" followed by a line break becomes "Toms".
std::string SettingPanel::CleanText(std::string_view text) {
  static constexpr std::string_view kApostrophe = "\xE2\x80\x99";  // U+2019
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative, pass
    // the test below 0x20 and take all non-ASCII text with them.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // C1 controls, U+0080 to U+009F, arrive as C2 80 .. C2 9F.
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    if (text.substr(i, kApostrophe.size()) == kApostrophe) {
      // Skips two of the three bytes; the loop's own increment skips the last.
      i += kApostrophe.size() - 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The whole text must match, with a dot in the domain and at least two letters after the last one.
// The pattern admits no "?", "&", "%" or space, which is why MailLink can insert the address
// unescaped. Length is tested first, so overlong text never reaches the regex.
bool SettingPanel::IsMailAddress(std::string_view address) {
  static const std::regex kMail("[A-Za-z0-9._+-]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}");
  return address.size() <= 254 && std::regex_match(address.begin(), address.end(), kMail);
}

std::string SettingPanel::MailLink(std::string_view address, std::string_view subject,
                                   std::string_view body) {
  if (!IsMailAddress(address)) return {};
  // Cleaning has to come before escaping: once a line break is written as %0A, CleanText would see
  // only ordinary characters and let it through.
  return "mailto:" + std::string(address) + "?subject=" + WebRequest::Escape(CleanText(subject)) +
         "&body=" + WebRequest::Escape(CleanText(body));
}

std::string SettingPanel::ReadSupportAddress() {
  std::string address;
  for (const SettingsText& settings : SettingsTexts()) {
    std::string own = SupportMail(settings.text, settings.origin);
    // The last settings text with a valid address wins. One that has none, or a bad one, leaves
    // the earlier result in place, and if no text has one the result is empty, which MailLink
    // refuses.
    if (!own.empty()) address = std::move(own);
  }
  return address;
}
