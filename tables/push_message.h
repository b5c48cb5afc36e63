// Reading push messages from outside (inbox files, poll answers) and the gift their data grants.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/push_service.h"

// The five quantities of one push gift.
struct PushGift {
  int AngryBoostQty = 0;
  int FastGenQty = 0;
  int AutoMergeQty = 0;
  int DoubleRichQty = 0;
  int GemQty = 0;
};

inline constexpr int kMaxPushGems = 1000;
inline constexpr int kMaxPushBoosters = 50;  // of each booster
inline constexpr size_t kMaxPushMessageBytes = 64 * 1024;
inline constexpr size_t kMaxPushPollBytes = 256 * 1024;
inline constexpr size_t kMaxPushPollMessages = 32;

// Printable ASCII of at most `maxBytes` (the empty text included); spaces only where `allowSpaces`.
bool IsPlainText(std::string_view text, size_t maxBytes, bool allowSpaces);

// Outside text on its way to the log: printable ASCII (anything else becomes '?'), cut to 128 characters.
std::string ForLog(std::string_view text);

// The gift of a message's data: each present quantity key must be a decimal integer within its range
// (0…1000 gems, 0…50 each booster), else the whole message is refused with the reason in `why`. Absent
// keys give 0; other keys are ignored.
std::optional<PushGift> ReadPushGift(const std::map<std::string, std::string>& data,
                                     std::string* why = nullptr);

// One message as a JSON object: {"from": text, "message_id": text, "data": {text: text, ...}}.
std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* why = nullptr);

// A poll answer: a JSON array of messages. Broken entries are skipped, each with its reason in `refusals`;
// an answer that is not an array gives no message and one reason.
std::vector<PushMessage> ParsePushMessages(std::string_view text,
                                           std::vector<std::string>* refusals = nullptr);
