// Until a language file is loaded every key reads as itself.
#include "shell/language.h"

namespace Language {

std::string GetKey(std::string_view key) {
  return std::string(key);
}

std::string Format(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t close = text.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view number = text.substr(i + 1, close - i - 1);
        bool digits = number.size() <= 3 && number.find_first_not_of("0123456789") == std::string_view::npos;
        if (digits) {
          size_t index = static_cast<size_t>(std::stoi(std::string(number)));
          if (index < args.size()) {
            out += args[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace Language
