// Fuzzes the language file's way in: the bytes of Languages/<name> read into the table, then every text
// cleaned as a lookup cleans it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "shell/language.h"

namespace {

// Feeds raw bytes to Language::ReadXML and checks what must hold for a table it accepts: equal
// results on a second read, no empty keys, and cleaned texts without outer white space or a
// written-out "\n". A broken rule goes through Finding, which prints it and aborts so that the
// fuzzer records the input. Input the reader refuses is a normal outcome and ends the run quietly.
[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "language fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Logging::SetStderr(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Language::Dictionary> dict = Language::ReadXML(text);
  if (!dict) return 0;
  if (Language::ReadXML(text) != dict) Finding("the same file read twice gave two tables");
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  for (const auto& [key, value] : *dict) {
    if (key.empty()) Finding("an item without a key was taken");
    const std::string shown = Language::CleanText(value);
    // The empty test must come first, as front() and back() are undefined on an empty string.
    if (!shown.empty() && (kSpace.find(shown.front()) != std::string_view::npos ||
                           kSpace.find(shown.back()) != std::string_view::npos))
      Finding("a looked-up text kept white space at an end");
    if (shown.find("\\n") != std::string::npos) Finding("a looked-up text kept a backslash-n");
  }
  return 0;
}
