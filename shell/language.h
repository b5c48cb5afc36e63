// Localised texts by key from the language file, the labels that show them, and "{0}"-style formatting.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LabelLanguages;

// The name of a value is also its resource name ("Languages/en").
enum class Languages { vn = 0, en = 1 };

namespace Language {

using Dictionary = std::map<std::string, std::string, std::less<>>;

// "vn" or "en".
std::string_view Name(Languages language);

// Loads the language, then sets the text of every registered label again, in registration order.
void ChangeLanguage(Languages language);
// Reads the resource "Languages/<name>" once, then makes its table the current one. A missing resource
// leaves no table (every lookup answers its key); a file that does not parse is logged and keeps the
// table in force.
void LoadLanguageFile(Languages language);
// The table of a language file: every "item" child of the document element, key → text, a later item
// replacing an earlier one. Nothing when the text is not well-formed XML; `error` receives why.
std::optional<Dictionary> ReadXML(std::string_view text, std::string* error = nullptr);

// The cleaned text of `key` in the loaded language, or the key itself when no language is loaded or the
// key is absent.
std::string GetKey(std::string_view key);
// What a lookup makes of an item's text: backslash-n as a line break, "&lt;"/"&gt;" as angle brackets,
// white space trimmed at both ends.
std::string CleanText(std::string_view text);
// The current table; nothing before a language is loaded.
const std::optional<Dictionary>& GetLanguageDictionary();
// Moves on whenever the current table may have changed, so a caller may keep a looked-up text while it stays.
uint64_t TableRevision();

// Labels that follow language changes; registering twice keeps one entry.
void AddLableLanguage(LabelLanguages* label);
void RemoveLaleLanguage(LabelLanguages* label);
const std::vector<LabelLanguages*>& ListLableLanguage();

// Replaces "{0}", "{1}", … with the arguments; other braces are kept as they are.
std::string Format(std::string_view text, const std::vector<std::string>& args);

}  // namespace Language
