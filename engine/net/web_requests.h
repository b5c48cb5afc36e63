// The engine service that drives every web request's transfer, once per frame on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

struct WebRequestState;

// Transfers run on one curl multi handle polled without blocking in the input phase of each frame; name
// look-ups run on curl's resolver threads, so no frame waits on the network. Ended requests hand over
// their result and run their callbacks in that same phase, before the frame's routines resume.
class WebRequests : public EngineService {
 public:
  explicit WebRequests(Engine& engine);
  // Requests still in flight end with "Engine shut down"; their callbacks do not run.
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  static WebRequests& Current();

  // The input-phase step: moves transfers on, then finishes what ended.
  void Poll();
  size_t InFlight() const { return active_.size(); }

  // Used by WebRequest.
  void Start(const std::shared_ptr<WebRequestState>& state);
  void Abort(const std::shared_ptr<WebRequestState>& state);

 private:
  void Fail(const std::shared_ptr<WebRequestState>& state, std::string error);
  void Finish(WebRequestState& state, int curlCode);
  static void Release(void* multi, WebRequestState& state);

  Engine& engine_;
  int systemId_ = 0;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequestState>> active_;
  std::vector<std::shared_ptr<WebRequestState>> ended_;  // waiting for their callbacks
};
