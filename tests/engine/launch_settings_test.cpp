// The data dir's settings file: developer mode on request only, a broken file ignored with an error.
#include <fstream>

#include "engine/launch_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes a settings.json into a temporary directory, starts the engine on that directory and reads
// back whether developer mode came out on.
class LaunchSettingsTest : public EngineTest {
 protected:
  bool DevWith(const char* text) {
    // A null text writes nothing, so the engine starts with no settings file; a later call in the
    // same test replaces what an earlier one wrote.
    if (text) std::ofstream(dir.path() / "settings.json") << text;
    StartEngine(dir.path());
    return engine->GetService<LaunchSettings>().dev;
  }
  TempDir dir;
};

TEST_F(LaunchSettingsTest, DeveloperModeIsOnlyOnWhenTheFileAsksForIt) {
  EXPECT_FALSE(DevWith(nullptr));
  EXPECT_TRUE(DevWith(R"({"dev": true, "other": 1})"));
  EXPECT_FALSE(DevWith(R"({"dev": false})"));
}

TEST_F(LaunchSettingsTest, ABrokenFileIsIgnoredWithAnError) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"{dev: yes", "not a JSON object"}, Case{"[true]", "not a JSON object"},
                 Case{R"({"dev": "yes"})", "must be true or false"}}) {
    // Two cases expect the same message, so an error left from the earlier one would satisfy the
    // check.
    log.Clear();
    EXPECT_FALSE(DevWith(c.text)) << c.text;
    EXPECT_TRUE(log.ContainsError(c.error)) << c.text;
  }
}

}  // namespace
