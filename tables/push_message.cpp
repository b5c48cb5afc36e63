// Push message and gift parsing: sizes, kinds and ranges checked before anything is believed.
#include "tables/push_message.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Turns outside text into push messages and gifts, checking size, JSON kind and characters before
// a value is kept. ParsePushMessage and ParsePushMessages cap the raw bytes, parse without
// exceptions and hand each object to ReadMessage, so a single message and a polled batch obey the
// same field rules. ReadPushGift takes a map shaped like a message's Data and turns its digits
// into quantities through ReadQuantity. A refusal is an empty optional with its reason written
// through a pointer that may be null; the batch parser collects reasons and carries on.
constexpr size_t kMaxTextBytes = 256;  // sender, message id, data keys and values
constexpr size_t kMaxDataEntries = 32;

// Returning nullopt_t lets one helper end functions with different optional types: the result
// converts to an empty PushMessage or an empty PushGift alike.
std::nullopt_t Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Printable ASCII only: these texts reach the log.
bool IsFieldText(const std::string& text) {
  return IsPlainText(text, kMaxTextBytes, /*allowSpaces=*/true);
}

std::optional<int> ReadQuantity(const std::string& text, int max) {
  // Nine digits at most keep the value at or below 999999999, which fits a 32-bit int, so stoi
  // cannot throw for overflow. Leading zeros count too: "0000000005" has ten characters and is
  // refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  // stoi alone would take "-1", " 5" or "5x"; the digit test refuses them, so the result is never
  // negative and only the upper bound is left to check.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int value = std::stoi(text);
  if (value > max) return std::nullopt;
  return value;
}

std::optional<PushMessage> ReadMessage(const nlohmann::json& json, std::string* why) {
  if (!json.is_object()) return Refuse(why, "a message must be a JSON object");
  PushMessage message;
  for (auto [field, target] :
       {std::pair{"from", &message.From}, std::pair{"message_id", &message.MessageId}}) {
    auto it = json.find(field);
    if (it == json.end() || !it->is_string() || !IsFieldText(it->get<std::string>()))
      return Refuse(why, std::string("\"") + field + "\" must be plain text of at most 256 characters");
    *target = it->get<std::string>();
  }
  auto data = json.find("data");
  // "data" is optional: without it the message has an empty Data map, which ReadPushGift reads as
  // a gift of zeros.
  if (data == json.end()) return message;
  if (!data->is_object() || data->size() > kMaxDataEntries)
    return Refuse(why, "\"data\" must be an object of at most 32 entries");
  for (const auto& [key, value] : data->items()) {
    if (!IsFieldText(key) || !value.is_string() || !IsFieldText(value.get<std::string>()))
      return Refuse(why, "every \"data\" entry must be plain text of at most 256 characters");
    message.Data[key] = value.get<std::string>();
  }
  return message;
}

}  // namespace

bool IsPlainText(std::string_view text, size_t maxBytes, bool allowSpaces) {
  const char lowest = allowSpaces ? 0x20 : 0x21;
  // Bytes from 0x80 up fail either way: a signed char makes them negative, below `lowest`, and an
  // unsigned one puts them above 0x7f.
  return text.size() <= maxBytes &&
         std::all_of(text.begin(), text.end(), [lowest](char c) { return c >= lowest && c < 0x7f; });
}

std::string ForLog(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 128)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

std::optional<PushGift> ReadPushGift(const std::map<std::string, std::string>& data, std::string* why) {
  PushGift gift;
  const struct {
    const char* key;
    int PushGift::*field;
    int max;
  } quantities[] = {
      {"AutoMergeQty", &PushGift::AutoMergeQty, kMaxPushBoosters},
      {"FastGenQty", &PushGift::FastGenQty, kMaxPushBoosters},
      {"AngryBoostQty", &PushGift::AngryBoostQty, kMaxPushBoosters},
      {"DoubleRichQty", &PushGift::DoubleRichQty, kMaxPushBoosters},
      {"GemQty", &PushGift::GemQty, kMaxPushGems},
  };
  // One bad quantity returns before the gift does, so nothing is granted in part: GemQty "1001"
  // also loses a valid FastGenQty "5".
  for (const auto& q : quantities) {
    auto it = data.find(q.key);
    if (it == data.end()) continue;
    std::optional<int> value = ReadQuantity(it->second, q.max);
    if (!value)
      return Refuse(
          why, std::string("\"") + q.key + "\" must be a whole number from 0 to " + std::to_string(q.max));
    gift.*q.field = *value;
  }
  return gift;
}

std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* why) {
  if (text.size() > kMaxPushMessageBytes) return Refuse(why, "the message is too large");
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return Refuse(why, "the message is not JSON");
  return ReadMessage(json, why);
}

std::vector<PushMessage> ParsePushMessages(std::string_view text, std::vector<std::string>* refusals) {
  std::vector<PushMessage> messages;
  auto refuse = [&](std::string reason) {
    if (refusals) refusals->push_back(std::move(reason));
  };
  if (text.size() > kMaxPushPollBytes) {
    refuse("the answer is too large");
    return messages;
  }
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // A failed parse gives a discarded value, which is not an array either, so this one test stops
  // both cases and the reason tells them apart.
  if (!json.is_array()) {
    refuse(json.is_discarded() ? "the answer is not JSON" : "the answer is not a JSON array");
    return messages;
  }
  for (const nlohmann::json& entry : json) {
    // The cap counts accepted messages, not entries: 40 entries with 10 refused give 30 messages
    // and never reach it. Exactly 32 good entries end the loop without this refusal; a further
    // entry brings it, even a broken one.
    if (messages.size() == kMaxPushPollMessages) {
      refuse("more than 32 messages; the rest are ignored");
      break;
    }
    std::string why;
    if (auto message = ReadMessage(entry, &why))
      messages.push_back(std::move(*message));
    else
      refuse(why);
  }
  return messages;
}
