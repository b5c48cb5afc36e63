// Damaged documents never escape the loader: each is either taken or refused with a reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tables/balance_documents.h"

namespace {

// Samples every 61st position of each built-in text, first cutting there, then replacing that one
// character. Only the cut must be refused: a replaced character can leave valid JSON, for example
// inside a string, so there the test asks only that nothing is thrown.
TEST(DocumentFuzzTest, TruncatedAndCorruptedBuiltinsAreRefusedOrTaken) {
  const std::string_view replacements[] = {"\"", "}", "x", "1e999", "\xff"};
  for (std::string_view key : BalanceRemoteKeys()) {
    const std::string text(*BuiltinDocument(key));
    for (size_t cut = 0; cut < text.size(); cut += 61) {
      std::optional<std::string> refusal;
      ASSERT_NO_THROW(refusal = CheckDocument(key, text.substr(0, cut))) << key << " cut at " << cut;
      // A cut document is never valid JSON.
      EXPECT_TRUE(refusal) << key << " cut at " << cut;
      for (std::string_view r : replacements) {
        std::string damaged = text;
        damaged.replace(cut, 1, r);
        ASSERT_NO_THROW(CheckDocument(key, damaged)) << key << " at " << cut;
      }
    }
  }
}

// The brackets balance, so the text is well-formed and must be refused for its depth or its shape.
// The keys cover a list of objects, an object and a list of strings.
TEST(DocumentFuzzTest, DeepNestingIsRefused) {
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  for (std::string_view key : {"StageData", "PlantDatabase", "TestDevice"}) {
    std::optional<std::string> refusal = CheckDocument(key, deep);
    ASSERT_TRUE(refusal) << key;
  }
}

}  // namespace
