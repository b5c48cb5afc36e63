// Analytics reports and tracking posts to the maker's server. The services arrive with their own change;
// the reports the game makes are here already and go nowhere until then.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"

#include "shell/singleton.h"

class TrackingController : public SingletonCore<TrackingController> {
 public:
  void SetUserProperty(std::string_view /*name*/, std::string_view /*value*/) {}
  void LogSpendGem(std::string_view /*reason*/, int /*amount*/) {}
  // Gems earned ("earn_gem"), by source; the analytics service listens.
  Event<const std::string&, int> OnEarnGem;
  void LogEarnGem(const std::string& source, int amount) { OnEarnGem.Invoke(source, amount); }
  void LogEvent(std::string_view /*name*/, std::string_view /*parameter*/, std::string_view /*value*/) {}
  // ---- fight ----
  void LogEvent(std::string_view /*name*/, std::string_view /*p1*/, std::string_view /*v1*/,
                std::string_view /*p2*/, int /*v2*/) {}
  void LogEvent(std::string_view /*name*/, std::string_view /*p1*/, std::string_view /*v1*/,
                std::string_view /*p2*/, std::string_view /*v2*/) {}
  void TrackEvent(std::string_view /*name*/, std::string_view /*value*/) {}
  void TrackLog(std::string_view /*name*/, std::string_view /*text*/) {}
  void TrackPushToken(std::string_view /*token*/) {}
  // ---- end fight ----
};
