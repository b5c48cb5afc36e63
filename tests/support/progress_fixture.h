// The real game with scripted videos and the network up, for the lab, missions, achievements and calendar.
#pragma once

#include <optional>

#include "engine/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "tests/support/scripted_ads.h"
#include "ui/ui_controller.h"

class ProgressTest : public ScriptedAdsTest {
 protected:
  void SetUp() override {
    ScriptedAdsTest::SetUp();
    Platform::SetReachabilityOverride(true);
  }
  void TearDown() override {
    Platform::SetReachabilityOverride(std::nullopt);
    ScriptedAdsTest::TearDown();
  }
  // A veteran at `stage` (missions count from stage index 13).
  GameData At(int stage) {
    GameData gd = Veteran();
    gd.CurrentStage = stage;
    return gd;
  }
  void Start(const GameData& gd) {
    SeedRecord(gd);
    StartGame();
    Frames(2);
    ui = UIController::Instance();
  }
  static bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }
  static bool Shown(const Component* part) { return part && part->gameObject().activeInHierarchy(); }
  static bool Usable(const Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
  }
  // A press on the button, as its listeners hear it.
  static void Press(Button* button) { button->onClick.Invoke(); }

  UIController* ui = nullptr;
};
