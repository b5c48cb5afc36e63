// Test runner: quiet stderr logging so test output stays readable, then run every test.
#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
  Logging::SetStderr(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
