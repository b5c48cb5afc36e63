// The one language table of the process: read from the XML text resource, looked up by key.
#include "shell/language.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/label_languages.h"

namespace Language {
namespace {

struct State {
  // The raw file of each language read so far; nothing recorded for a language whose resource is missing.
  std::map<Languages, std::optional<std::string>> languageResource;
  std::optional<Dictionary> dict;
  std::vector<LabelLanguages*> labels;
};

void Reset();

State& Current() {
  static State state;
  static const bool registered = [] {
    Engine::RegisterContextReset(&Reset);
    return true;
  }();
  (void)registered;
  return state;
}

// Shared by every engine in the process, so a revision is never seen twice.
uint64_t revision = 0;

void Reset() {
  Current() = State{};
  ++revision;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// Every character of text under `node`, in document order, as the item's content.
void InnerText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      InnerText(child, out);
  }
}

}  // namespace

std::string_view Name(Languages language) {
  return language == Languages::vn ? "vn" : "en";
}

std::optional<Dictionary> ReadXML(std::string_view text, std::string* error) {
  pugi::xml_document document;
  // Whitespace-only text is kept so that an item of spaces reads as empty, not as absent.
  const pugi::xml_parse_result parsed = document.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    if (error) *error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    return std::nullopt;
  }
  Dictionary dict;
  // The root is the document element, whatever declaration, comments or doctype come before it.
  for (pugi::xml_node item : document.document_element().children("item")) {
    pugi::xml_attribute key = item.attribute("key");
    if (!key || !*key.value()) continue;
    std::string value;
    InnerText(item, value);
    // The closing tag on its own line leaves one line break behind: drop exactly that one.
    if (value.ends_with("\r\n"))
      value.resize(value.size() - 2);
    else if (value.ends_with('\n'))
      value.pop_back();
    dict.insert_or_assign(key.value(), std::move(value));
  }
  return dict;
}

void LoadLanguageFile(Languages language) {
  State& state = Current();
  auto it = state.languageResource.find(language);
  if (it == state.languageResource.end()) {
    const std::string path = "Languages/" + std::string(Name(language));
    std::optional<std::string> text = Engine::Current().GetResources().LoadText(path);
    if (!text) Debug::LogError("Language file " + path + " is missing; texts show their keys");
    it = state.languageResource.emplace(language, std::move(text)).first;
  }
  if (!it->second) {
    state.dict.reset();
    ++revision;
    return;
  }
  std::string error;
  std::optional<Dictionary> dict = ReadXML(*it->second, &error);
  if (!dict) {
    Debug::LogError("Language file Languages/" + std::string(Name(language)) + " is broken (" + error +
                    "); the texts in force stay");
    return;
  }
  state.dict = std::move(dict);
  ++revision;
}

void ChangeLanguage(Languages language) {
  LoadLanguageFile(language);
  // A label may unregister while it refreshes; walk a copy.
  const std::vector<LabelLanguages*> labels = Current().labels;
  for (LabelLanguages* label : labels) label->SetText();
}

std::string GetKey(std::string_view key) {
  const std::optional<Dictionary>& dict = Current().dict;
  if (!dict) return std::string(key);
  auto it = dict->find(key);
  if (it == dict->end()) return std::string(key);
  return CleanText(it->second);
}

std::string CleanText(std::string_view raw) {
  std::string text(raw);
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&gt;", ">");
  return Trimmed(text);
}

const std::optional<Dictionary>& GetLanguageDictionary() {
  return Current().dict;
}

uint64_t TableRevision() {
  return revision;
}

void AddLableLanguage(LabelLanguages* label) {
  std::vector<LabelLanguages*>& labels = Current().labels;
  if (label && std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
}

void RemoveLaleLanguage(LabelLanguages* label) {
  std::vector<LabelLanguages*>& labels = Current().labels;
  labels.erase(std::remove(labels.begin(), labels.end(), label), labels.end());
}

const std::vector<LabelLanguages*>& ListLableLanguage() {
  return Current().labels;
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
