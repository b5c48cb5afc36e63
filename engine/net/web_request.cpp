// Web request handles: building a request, sending it through the engine's service, reading its result.
#include "engine/net/web_request.h"

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request_state.h"
#include "engine/net/web_requests.h"

namespace {
// Builds requests and reads their results through a WebRequestState that every copy of a handle
// shares. The factories and setters fill in the state, and Send passes it to the WebRequests
// service, which moves its phase from New to InFlight and then Done. Awaiting a request sends it
// if needed and suspends the routine until the phase is Done. The escaping helpers serve both
// query values and form bodies.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Works byte by byte, so a UTF-8 é (C3 A9) becomes %C3%A9. A space becomes + in a form body but
// %20 through Escape.
void AppendEscaped(std::string& out, std::string_view text, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Read as unsigned so that a byte from 0x80 up gives a digit index of 8 to 15, not a negative
  // one.
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

bool IsDone(void* state) {
  return static_cast<WebRequestState*>(state)->phase == WebRequestState::Phase::Done;
}
}  // namespace

WebRequest::WebRequest() : state_(std::make_shared<WebRequestState>()) {}

WebRequest WebRequest::Get(std::string url) {
  WebRequest request;
  request.state_->url = std::move(url);
  return request;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  WebRequest request;
  request.state_->method = "POST";
  request.state_->url = std::move(url);
  request.state_->payload = std::move(body);
  if (!contentType.empty()) request.SetHeader("Content-Type", contentType);
  return request;
}

WebRequest WebRequest::PostForm(std::string url, const Fields& fields) {
  return Post(std::move(url), FormEncode(fields), "application/x-www-form-urlencoded");
}

WebRequest& WebRequest::SetHeader(std::string_view name, std::string_view value) {
  auto& headers = state_->headers;
  auto same = [&](const auto& h) {
    // Sizes are compared first because strncasecmp alone would also accept a longer name that
    // merely starts with this one.
    return h.first.size() == name.size() && strncasecmp(h.first.data(), name.data(), name.size()) == 0;
  };
  if (auto it = std::find_if(headers.begin(), headers.end(), same); it != headers.end())
    it->second = value;
  else
    headers.emplace_back(name, value);
  return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
  // NaN and infinity fail isfinite and so get the default as well.
  state_->timeoutSeconds = std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultTimeoutSeconds;
  return *this;
}

WebRequest& WebRequest::SetMaxResponseBytes(size_t bytes) {
  state_->maxResponseBytes = bytes;
  return *this;
}

WebRequest& WebRequest::TrustCertificates(std::string pem) {
  state_->trustedPem = std::move(pem);
  return *this;
}

WebRequest& WebRequest::Send(Callback onComplete) {
  // A repeated Send leaves the first callback in place and discards the new one.
  if (state_->phase != WebRequestState::Phase::New) return *this;
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    // Nothing would ever drive it: end it here so an awaiting caller is not left hanging.
    state_->phase = WebRequestState::Phase::Done;
    state_->networkError = true;
    state_->error = "No engine to run the request";
    Debug::LogError("Web request to " + state_->url + " sent without an engine");
    return *this;
  }
  // Stored before Start, which may fail the request at once and queue it for its completion
  // callback.
  state_->onComplete = std::move(onComplete);
  engine->GetService<WebRequests>().Start(state_);
  return *this;
}

void WebRequest::Abort() {
  switch (state_->phase) {
    case WebRequestState::Phase::InFlight:
      if (Engine* engine = Engine::TryCurrent())
        if (auto* service = engine->FindService<WebRequests>()) service->Abort(state_);
      break;
    // A request that was never sent ends here without the service. It has no callback to run,
    // since Send is what stores one, and a later Send returns at once because the phase is no
    // longer New.
    case WebRequestState::Phase::New:
      state_->phase = WebRequestState::Phase::Done;
      state_->networkError = true;
      state_->error = "Request aborted";
      break;
    case WebRequestState::Phase::Done:
      break;
  }
}

bool WebRequest::isSent() const {
  return state_->phase != WebRequestState::Phase::New;
}
bool WebRequest::isDone() const {
  return state_->phase == WebRequestState::Phase::Done;
}
bool WebRequest::isNetworkError() const {
  return isDone() && state_->networkError;
}
bool WebRequest::isHttpError() const {
  return isDone() && !state_->networkError && (state_->status < 200 || state_->status >= 300);
}
long WebRequest::responseCode() const {
  return state_->status;
}
const std::string& WebRequest::body() const {
  return state_->response;
}
const std::string& WebRequest::error() const {
  return state_->error;
}
const std::string& WebRequest::url() const {
  return state_->url;
}

std::string WebRequest::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, false);
  return out;
}

std::string WebRequest::FormEncode(const Fields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    AppendEscaped(out, key, true);
    out += '=';
    AppendEscaped(out, value, true);
  }
  return out;
}

WebRequest::Awaiter WebRequest::operator co_await() const {
  // The temporary handle shares the state, and Send ignores a request already sent, so awaiting
  // after Send or awaiting twice starts nothing new. A request refused at once is already Done,
  // and the routine does not suspend.
  WebRequest(state_).Send();
  return Awaiter{state_};
}

bool WebRequest::Awaiter::await_ready() const noexcept {
  return IsDone(state.get());
}

void WebRequest::Awaiter::await_suspend(Routine::Handle h) const noexcept {
  // The routine gets a raw pointer; the awaiter, which lives in the suspended coroutine's frame,
  // holds the shared_ptr that keeps it valid.
  routine_detail::SuspendUntil(h.promise().entry, &IsDone, state.get());
}
