// Fuzzes push data from outside: one message (inbox file) or a poll answer, and the gift of each message.
// The first byte chooses: even, one message; odd, a poll answer.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tables/push_message.h"

namespace {
void CheckGift(const PushMessage& message) {
  auto gift = ReadPushGift(message.Data);
  if (!gift) return;
  for (int qty : {gift->AngryBoostQty, gift->FastGenQty, gift->AutoMergeQty, gift->DoubleRichQty})
    if (qty < 0 || qty > kMaxPushBoosters) std::abort();
  if (gift->GemQty < 0 || gift->GemQty > kMaxPushGems) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    if (auto message = ParsePushMessage(input)) CheckGift(*message);
    return 0;
  }
  std::vector<std::string> refusals;
  const std::vector<PushMessage> messages = ParsePushMessages(input, &refusals);
  if (messages.size() > kMaxPushPollMessages) std::abort();
  for (const PushMessage& message : messages) CheckGift(message);
  return 0;
}
