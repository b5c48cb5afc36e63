// The boot scene's splash: the progress bar and labels while the tables arrive, the network probe, the
// wait for a rewarded video, and the background load of the gameplay scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "shell/core_behaviour.h"

class AsyncOperation;
class CanvasScaler;
class Image;
class Text;

class SplashLoader : public CoreBehaviour {
 public:
  static constexpr float kTablesWait = 3;        // seconds before the built-in tables are used
  static constexpr float kVideoWait = 10;        // seconds a probed network waits for a rewarded video
  static constexpr float kOfflineStep = 2;       // seconds the bar moves without a network
  static constexpr float kPlantsWait = 2;        // seconds an empty plant table is waited for
  static constexpr double kProbeTimeout = 1;     // seconds of wall time
  static constexpr float kBarBeforeLoad = 0.7f;  // what the network step adds to the bar
  static constexpr float kLabelStep = 0.3f;      // seconds of game time between label changes

  Image* Prg = nullptr;  // horizontal fill: the progress
  Text* Txt = nullptr;
  Text* TxtVer = nullptr;
  CanvasScaler* ScreenScaler = nullptr;
  bool hasInternet = false;
  // The address the probe fetches (deployment setting "network.probe_url"); empty: no request, the
  // device's reachability is the answer.
  std::string ProbeUrl;

  void Start() override;
  // Fetches ProbeUrl with a one-second time-out; true when the request ends without an error. Sets
  // hasInternet and then calls `callback`, on the main thread. Where the runner fixed the network's facts
  // (headless runs, recordings, tests) the answer is that fact at once, without a request.
  void CheckInternetConnection(std::function<void(bool)> callback);
  Routine ITextChange();

  // The background load once started, for the window and tests to watch.
  const std::shared_ptr<AsyncOperation>& GameplayLoad() const { return load_; }

  // "network.probe_url" from the shipped settings, then from <data dir>/settings.json.
  static std::string ReadProbeUrl();

 private:
  Routine ISplash();
  void AddProgress(float amount);

  std::shared_ptr<AsyncOperation> load_;
  double startTime_ = 0;
};
