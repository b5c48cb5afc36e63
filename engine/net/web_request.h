// An HTTP GET or POST run by the engine's loop, awaited by a routine or finished by a callback.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.h"

struct WebRequestState;

// A shared handle: copies refer to the same request. Once sent, a request runs to its end (or to Abort)
// whether or not any handle is kept, and its result stays readable through every handle. Main thread only.
//
//   WebRequest req = WebRequest::Post(url, json, "application/json");
//   co_await req;  // sends it; resumes in the first frame that sees it ended
//   if (req.isNetworkError() || req.isHttpError()) Debug::LogError("Error : " + req.error());
//
// Only http and https are fetched, and a redirect never leads an https request to plain http; TLS peers
// and host names are always verified. Time-outs are seconds of
// wall time for the whole request, independent of the game's clock.
class WebRequest {
 public:
  using Callback = std::function<void(const WebRequest&)>;
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kDefaultTimeoutSeconds = 30;
  static constexpr size_t kDefaultMaxResponseBytes = size_t{16} << 20;
  static constexpr long kMaxRedirects = 5;

  WebRequest();  // a request with no address; sending it fails
  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body, std::string contentType);
  // An application/x-www-form-urlencoded POST of the fields, in order.
  static WebRequest PostForm(std::string url, const Fields& fields);

  // Settings take effect only before Send. A header set twice keeps the last value (names ignore case).
  WebRequest& SetHeader(std::string_view name, std::string_view value);
  // Seconds of wall time; anything not above zero falls back to the default.
  WebRequest& SetTimeout(double seconds);
  // A longer answer ends the request with an error and no body.
  WebRequest& SetMaxResponseBytes(size_t bytes);
  // PEM certificates trusted for this request in place of the CA bundle, e.g. a private server's own.
  WebRequest& TrustCertificates(std::string pem);

  // Starts the transfer; later calls do nothing. The callback runs once, on the main thread, in the input
  // phase of the frame that sees the request end (an abort or a refused request included), unless the
  // engine context is destroyed first. Transfers are driven once per frame without blocking it.
  WebRequest& Send(Callback onComplete = {});
  // Ends a request in flight at once with the error "Request aborted"; its callback runs next frame.
  void Abort();

  bool isSent() const;
  bool isDone() const;
  // No complete HTTP answer: refused, unreachable, timed out, too large, aborted, or not allowed.
  bool isNetworkError() const;
  // An answer whose status is not 2xx; its body is kept.
  bool isHttpError() const;
  long responseCode() const;  // 0 until an answer arrived
  const std::string& body() const;
  // Empty on success; a readable reason otherwise ("HTTP 500" for an HTTP error).
  const std::string& error() const;
  const std::string& url() const;

  // Percent-encodes everything but unreserved characters (RFC 3986), for query values.
  static std::string Escape(std::string_view text);
  static std::string FormEncode(const Fields& fields);

  // `co_await request` sends it if needed and yields the request itself when it has ended.
  struct Awaiter {
    std::shared_ptr<WebRequestState> state;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
    WebRequest await_resume() const noexcept { return WebRequest(state); }
  };
  Awaiter operator co_await() const;

 private:
  friend class WebRequests;
  explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}
  std::shared_ptr<WebRequestState> state_;
};
