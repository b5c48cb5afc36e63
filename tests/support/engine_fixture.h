// Test fixture: an engine on a virtual 60 fps clock with in-memory prefs, and helpers to pass time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/input/input_queue.h"
#include "engine/log.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { StartEngine(); }
  void TearDown() override {
    engine.reset();
    // A controller asked for that the scene never built is a wiring mistake, even where play went on.
    EXPECT_FALSE(log.ContainsError("Missing controller")) << "a controller was missing; see the log";
  }

  void StartEngine(std::filesystem::path dataDir = {}, uint64_t seed = 1, PrefsFileWriter writeFile = {}) {
    engine.reset();
    EngineOptions options;
    auto clock = std::make_unique<VirtualClock>(kFrame);
    this->clock = clock.get();
    options.clock = std::move(clock);
    options.dataDir = std::move(dataDir);
    options.seed = seed;
    options.prefsWriteFile = std::move(writeFile);
    engine = std::make_unique<Engine>(std::move(options));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }
  // Runs frames until `seconds` of real (clock) time have passed; game time follows the time scale.
  void AdvanceReal(double seconds) { Frames(FramesFor(seconds)); }
  // Runs frames until game time has moved on by `seconds` (the time scale must be above 0).
  void Advance(double seconds) {
    double target = engine->GetTime().time + seconds - Time::kEpsilon;
    ASSERT_GT(Time::timeScale(), 0.0f) << "game time cannot advance at time scale 0";
    while (engine->GetTime().time < target) {
      engine->RunFrame();
      if (Time::timeScale() <= 0) {
        ADD_FAILURE() << "the game paused while time was to pass: a panel opened?";
        return;
      }
    }
  }
  static int FramesFor(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }
  // A finger at a screen position: press and release a frame apart.
  void Tap(Vector2 at) {
    Input::PushPointerDown(at);
    Frames(1);
    Input::PushPointerUp(at);
    Frames(1);
  }
  // Press, move in six steps with frames between, release.
  void Drag(Vector2 from, Vector2 to) {
    Input::PushPointerDown(from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      Input::PushPointerMove(from + (to - from) * (static_cast<float>(i) / 6));
      Frames(1);
    }
    Input::PushPointerUp(to);
    Frames(1);
  }

  Logging::LogCapture log;
  std::unique_ptr<Engine> engine;
  VirtualClock* clock = nullptr;
};
