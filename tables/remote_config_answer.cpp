// The remote-configuration answer parser: a checked object of text values, nothing else trusted.
#include "tables/remote_config_answer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "tables/balance_documents.h"

namespace {
// Reduces a server's answer to the balance keys the game knows. The body must pass the size cap,
// parse as JSON and be an object; then each member's key is looked up in BalanceRemoteKeys. One
// wrong value does not cost the rest of the answer, because it only puts its key in Refused.
bool IsBalanceKey(const std::string& key) {
  auto keys = BalanceRemoteKeys();
  return std::find(keys.begin(), keys.end(), std::string_view(key)) != keys.end();
}
std::nullopt_t Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}
}  // namespace

std::optional<RemoteConfigAnswer> ParseRemoteConfigAnswer(std::string_view body, std::string* why) {
  if (body.size() > kMaxRemoteConfigAnswerBytes) return Refuse(why, "the answer is too large");
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded()) return Refuse(why, "the answer is not JSON");
  if (!answer.is_object()) return Refuse(why, "the answer is not a JSON object");
  RemoteConfigAnswer out;
  for (const auto& [key, value] : answer.items()) {
    // Filtering comes before the kind check, so an unknown key holding a number is not listed in
    // Refused.
    if (!IsBalanceKey(key)) continue;
    if (value.is_string())
      out.Values[key] = value.get<std::string>();
    else
      out.Refused.push_back(key);
  }
  return out;
}
