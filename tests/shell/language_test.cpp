// The language file: reading it, looking keys up, and the two label components.
#include "shell/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "shell/label_languages.h"
#include "shell/language_text.h"
#include "tables/balance_documents.h"
#include "tests/support/engine_fixture.h"

namespace {

// Feeds small XML documents to Language::ReadXML, then follows the whole lookup path: a text
// resource is registered, a language is loaded, keys are looked up and labels show the result. The
// dictionary and the label list are reached through static calls on Language, so in the fixture
// tests it matters whether a label, a resource or a language change comes first.
std::string File(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages>\n" + items + "</Languages>\n";
}

TEST(LanguageReadXml, ItemTextLosesExactlyOneTrailingLineBreak) {
  struct Case {
    const char* name;
    std::string file;
    std::string expected;
  };
  // The row with the character reference is the one that delivers a real carriage return: XML
  // turns a raw CRLF into a single line feed while reading, but leaves a reference alone. The row
  // with two line feeds shows that one break goes, not all trailing white space.
  const Case cases[] = {
      {"line feed", File("<item key=\"A\">Hello\n</item>\n"), "Hello"},
      {"carriage return and line feed", File("<item key=\"A\">Hello&#13;\n</item>\n"), "Hello"},
      {"a whole file with CRLF lines",
       "<?xml version=\"1.0\"?>\r\n<L>\r\n<item key=\"A\">Hello\r\n</item>\r\n</L>", "Hello"},
      {"no line break", File("<item key=\"A\">Hello</item>"), "Hello"},
      {"two line feeds keep one", File("<item key=\"A\">Hello\n\n</item>"), "Hello\n"},
      {"a one-letter text", File("<item key=\"A\">x\n</item>"), "x"},
  };
  for (const Case& c : cases) {
    std::optional<Language::Dictionary> dict = Language::ReadXML(c.file);
    ASSERT_TRUE(dict) << c.name;
    EXPECT_EQ(dict->at("A"), c.expected) << c.name;
  }
}

TEST(LanguageReadXml, RootIsTheDocumentElementWhateverComesFirst) {
  // The root stands first in one file, after a declaration, a comment and a DOCTYPE in another,
  // and behind a byte order mark and two comments in the last, so it cannot be picked by its
  // position among the nodes.
  const char* files[] = {
      "<Languages><item key=\"A\">Hi</item></Languages>",  // no declaration
      "<?xml version=\"1.0\"?><!-- texts --><!DOCTYPE Languages><Languages><item key=\"A\">Hi</item>"
      "</Languages>",
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- one -->\n<!-- two -->\n<Languages><item key=\"A\">Hi</item>"
      "</Languages><!-- after -->",
  };
  for (const char* file : files) {
    std::optional<Language::Dictionary> dict = Language::ReadXML(file);
    ASSERT_TRUE(dict) << file;
    ASSERT_EQ(dict->count("A"), 1u) << file;
    EXPECT_EQ(dict->at("A"), "Hi");
  }
}

TEST(LanguageReadXml, OnlyKeyedItemsCountAndTheLastOfAKeyWins) {
  // The note element is closed by a tag of another name, so the document is not well formed and
  // the good item before it is not returned either.
  std::optional<Language::Dictionary> dict =
      Language::ReadXML(File("<item key=\"A\">first</item><note key=\"B\">not an item</item_>"));
  EXPECT_FALSE(dict) << "a broken file is refused whole";
  // Each extra element is left out for its own reason: note is not an item, one item has no key,
  // and C sits inside a group instead of directly under the root. The second A replaces the first,
  // which leaves one entry.
  dict =
      Language::ReadXML(File("<item key=\"A\">first</item><note key=\"B\">no</note><item>no key</item>"
                             "<group><item key=\"C\">nested</item></group><item key=\"A\">second</item>"));
  ASSERT_TRUE(dict);
  EXPECT_EQ(*dict, (Language::Dictionary{{"A", "second"}}));
}

class LanguageTest : public EngineTest {
 protected:
  // Only registers the English resource; nothing is read from it until a language is loaded.
  void Ship(const std::string& items) { engine->GetResources().AddBuiltinText("Languages/en", File(items)); }
  // KEY is set after the component is added and before the next frame, so callers run a frame
  // before they read the returned Text.
  Text* Label(const std::string& name, const std::string& key) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Text>();
    object->AddComponent<LabelLanguages>()->KEY = key;
    return object->GetComponent<Text>();
  }
};

TEST_F(LanguageTest, LookupsCleanTheTextOrAnswerTheKey) {
  // In this raw string the \n of TWO_LINES is a backslash and a letter, which the lookup turns
  // into a real line feed. BOLD is escaped twice: the XML reader turns &amp;lt; into &lt;, and the
  // lookup turns that into <. BOLD_PLAIN is escaped once, so it leaves the reader with its tags
  // already in place, and both end as the same text.
  Ship(R"(<item key="TWO_LINES">Merge plants\nto grow</item>
<item key="PADDED">   Merge   </item>
<item key="BOLD">&amp;lt;b&amp;gt;Boss&amp;lt;/b&amp;gt; ahead</item>
<item key="BOLD_PLAIN">&lt;b&gt;Boss&lt;/b&gt; ahead</item>
)");
  EXPECT_EQ(Language::GetKey("TWO_LINES"), "TWO_LINES") << "no language loaded yet";
  EXPECT_FALSE(Language::GetLanguageDictionary());
  Language::ChangeLanguage(Languages::en);
  EXPECT_EQ(Language::GetKey("TWO_LINES"), "Merge plants\nto grow");
  EXPECT_EQ(Language::GetKey("PADDED"), "Merge");
  EXPECT_EQ(Language::GetKey("BOLD"), "<b>Boss</b> ahead");
  EXPECT_EQ(Language::GetKey("BOLD_PLAIN"), "<b>Boss</b> ahead");
  EXPECT_EQ(Language::GetKey("MISSING_KEY"), "MISSING_KEY");
  // Four items give four entries: the lookup of a missing key has not added one.
  EXPECT_EQ(Language::GetLanguageDictionary()->size(), 4u);

  // The rich label draws the bold run as bold, not as written tags.
  GameObject* object = GameObject::Create("Title");
  Text* rich = object->AddComponent<Text>();
  object->AddComponent<LanguageText>()->Key = "BOLD";
  Frames(1);
  EXPECT_EQ(rich->PlainText(), "Boss ahead");
  // PlainText shows only that the tags are gone; the first run of the first line shows that they
  // took effect as bold.
  EXPECT_EQ(Text::ParseLines(rich->text, true, false)[0][0], (TextRun{"Boss", true}));
}

TEST_F(LanguageTest, AMissingFileLeavesEveryKeyAsItIs) {
  Language::ChangeLanguage(Languages::en);
  EXPECT_TRUE(log.ContainsError("Language file Languages/en is missing"));
  EXPECT_EQ(Language::GetKey("TEXT_LOADING"), "TEXT_LOADING");
  EXPECT_FALSE(Language::GetLanguageDictionary());
}

TEST_F(LanguageTest, ABrokenFileKeepsTheTextsInForce) {
  Ship("<item key=\"A\">Hi</item>");
  Language::LoadLanguageFile(Languages::en);
  // The text stops inside a closing tag, so it cannot be parsed. English was loaded before it so
  // that there is a dictionary to lose.
  engine->GetResources().AddBuiltinText("Languages/vn", "<Languages><item key=\"A\">Xin chao</item");
  Language::ChangeLanguage(Languages::vn);
  EXPECT_TRUE(log.ContainsError("Language file Languages/vn is broken"));
  EXPECT_EQ(Language::GetKey("A"), "Hi");
}

TEST_F(LanguageTest, LabelsRegisterOnceAndFollowLanguageChanges) {
  Text* label = Label("Caption", "TEXT_LOADING");
  LabelLanguages* component = label->gameObject().GetComponent<LabelLanguages>();
  Frames(1);
  EXPECT_EQ(label->text, "TEXT_LOADING") << "a label that starts before the language shows its key";
  // The label is already in the list from its own start, so adding it by hand must leave a single
  // entry.
  Language::AddLableLanguage(component);
  ASSERT_EQ(Language::ListLableLanguage().size(), 1u);

  Ship("<item key=\"TEXT_LOADING\">Loading</item>");
  // The label is rewritten inside this call: no frame runs before its text is checked.
  Language::ChangeLanguage(Languages::en);
  EXPECT_EQ(label->text, "Loading");

  // The entry has to leave the list together with the component, because the next language change
  // goes to the listed labels and would otherwise reach a destroyed one.
  GameObject::Destroy(&label->gameObject());
  Frames(1);
  EXPECT_TRUE(Language::ListLableLanguage().empty());
  Language::ChangeLanguage(Languages::en);  // a destroyed label is not touched
}

TEST_F(LanguageTest, ALabelWithoutItsTextLogsTheObject) {
  GameObject* object = GameObject::Create("BareCaption");
  object->AddComponent<LabelLanguages>()->KEY = "TEXT_LOADING";
  Frames(1);
  EXPECT_TRUE(log.ContainsError("Null BareCaption"));
}

// Every key the code and the shipped data look up has an English text.
TEST_F(LanguageTest, TheShippedFileHoldsEveryKeyTheGameUses) {
  // Reads the shipped assets instead of a text written in the test, so a key missing from the real
  // file fails here.
  engine->GetResources().AddOverrideDir(SPROUTWALL_ASSETS_DIR);
  Language::ChangeLanguage(Languages::en);
  ASSERT_TRUE(Language::GetLanguageDictionary());
  std::set<std::string> keys = {"TEXT_LOADING",
                                "TEXT_UNLOCK_AT",
                                "ADD_10_MINUTES",
                                "GET_X",
                                "FAST_GIFT_DES_2",
                                "SKILL_DES_1",
                                "SKILL_DES_2",
                                "SKILL_DES_3",
                                "NOTI_REMOTE_PUSH_TITLE",
                                "NOTI_OFFLINE_TITLE_1",
                                "NOTI_OFFLINE_TITLE_2",
                                "NOTI_OFFLINE_CONTENT",
                                "NOTI_DAILY_REWARD_TITLE",
                                "NOTI_DAILY_REWARD_CONTENT"};
  // Both loops make six keys, but these run from 1 to 6 and the titles below from 0 to 5.
  for (int i = 1; i <= 6; ++i) keys.insert("TEXT_ACHIEVEMENT_" + std::to_string(i));
  for (int i = 0; i <= 5; ++i) keys.insert(Language::Format("TXT_ACHIE_TITLE_{0}", {std::to_string(i)}));
  for (const DailyMissionData& mission : BuiltinBalanceDocuments().DailyMissionData)
    keys.insert(mission.NameString);
  for (const std::string& key : keys) {
    // A missing key comes back as itself, so a text equal to its key means there is no entry. An
    // entry with an empty text would pass that check and is caught by the second one.
    const std::string text = Language::GetKey(key);
    EXPECT_NE(text, key) << key << " has no text";
    EXPECT_FALSE(text.empty()) << key;
  }
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
