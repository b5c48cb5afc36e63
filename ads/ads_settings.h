// The demo mediation service's settings: "ads" in assets/settings.json, key by key overridden by the
// same object in <data dir>/settings.json.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

enum class AdsFill { Always, Never, Flaky };

struct AdsSettings {
  std::string AppKey = "5e1f0a93";  // 8 hex digits, passed to the service by both mediation components
  AdsFill Fill = AdsFill::Always;
  float FillRate = 0.7f;  // with Flaky: the share of loads and shows that succeed
  uint32_t Seed = 1;      // with Flaky: the draws repeat run after run
  float LoadSeconds = 2;  // real seconds from a load request to its answer
  // The card closes itself when its countdown ends, as if watched. "auto": only on a virtual clock, so a
  // headless run never waits on a person.
  enum class SelfClose { Auto, On, Off } SelfCloseCard = SelfClose::Auto;

  // Applies the keys of one "ads" object; a key of the wrong kind is logged and keeps its value.
  void Apply(const nlohmann::json& ads, const std::string& origin);
  // The built-in file from the resources, then the data dir's file when there is one.
  static AdsSettings Read();
};
