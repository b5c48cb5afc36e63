// The remote-configuration service as the balance tables see it: defaults, fetch, status, values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Unknown = 0, Throttled = 1, Error = 2 };
// How the fetch task itself ended.
enum class FetchTaskState { Completed, Faulted, Canceled };

struct RemoteFetchInfo {
  ::LastFetchStatus LastFetchStatus = ::LastFetchStatus::Pending;
  FetchFailureReason LastFetchFailureReason = FetchFailureReason::Unknown;
  std::string ThrottledEndTime;  // ISO-8601, when throttled
  std::string FetchTime;         // ISO-8601, of the last successful fetch
};

// Completions may arrive on any thread: callers hand them to the main thread before touching game state.
// Everything else is called on the main thread.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Whether the service's platform is usable: 0 means available.
  virtual void CheckDependencies(std::function<void(int status)> done) = 0;
  // Values a key answers with until a fetched value for it takes effect. Not awaited.
  virtual void SetDefaults(std::vector<std::pair<std::string, std::string>> defaults) = 0;
  // Fetches fresh values with a cache age of zero.
  virtual void FetchAsync(std::function<void(FetchTaskState)> done) = 0;
  virtual RemoteFetchInfo Info() const = 0;
  // Makes the fetched values the ones GetValue answers with.
  virtual void Activate() = 0;
  // The value of `key` in force, or nothing when the service has none.
  virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};
