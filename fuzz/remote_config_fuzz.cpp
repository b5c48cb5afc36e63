// Fuzzes the remote-configuration answer: the parser, then each value it keeps checked as its document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log.h"
#include "tables/balance_documents.h"
#include "tables/remote_config_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Logging::SetStderr(false);
    return true;
  }();
  (void)quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto answer = ParseRemoteConfigAnswer(input, &why);
  if (!answer) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // Only balance keys come through, each either with text or refused, never both.
  for (const auto& [key, value] : answer->Values) {
    if (!BuiltinDocument(key)) std::abort();
    CheckDocument(key, value);
  }
  for (const std::string& key : answer->Refused)
    if (!BuiltinDocument(key) || answer->Values.count(key)) std::abort();
  return 0;
}
