// Drives web requests on a libcurl multi handle from the frame loop, never blocking a frame.
#include "engine/net/web_requests.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/net/curl_library.h"
#include "engine/net/web_request_state.h"

namespace {

// Runs each request as a curl easy handle on one multi handle, created when the first acceptable
// request arrives. Start checks the request, configures its handle and puts the state in active_;
// Poll advances the transfers, moves finished ones to ended_ and runs the callbacks waiting there.
// Failed starts and aborts also go through ended_, so callbacks run from Poll alone. The easy
// handle points into the WebRequestState, which must therefore stay alive until Release has freed
// the handle.
constexpr const char* kUserAgent = "Sproutwall/" SPROUTWALL_VERSION;

// Only where a transfer or the multi handle exists, so the library is open.
const CurlLibrary& Lib() {
  return *CurlLibrary::Get();
}

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

// Curl calls this for each piece of the body as it arrives. The running total is checked here
// because an answer need not announce its length.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<WebRequestState*>(user);
  size_t bytes = size * count;
  // Compares with the room left instead of adding, so no sum can overflow, and the min stops the
  // subtraction from going below zero. With a limit of 100 and 90 bytes held, 10 more fit and 11
  // are refused.
  if (bytes > state->maxResponseBytes - std::min(state->maxResponseBytes, state->response.size())) {
    state->tooLarge = true;
    return 0;  // anything short of `bytes` makes curl stop with a write error
  }
  state->response.append(data, bytes);
  return bytes;
}

// The prefix must be given in lower case, since only the text is lowered.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Why a request may not go out at all; empty when it may.
std::string Refusal(const WebRequestState& s) {
  if (!StartsWithNoCase(s.url, "http://") && !StartsWithNoCase(s.url, "https://"))
    return "Only http and https addresses can be requested";
  for (unsigned char c : s.url)
    if (c <= ' ' || c == 0x7F) return "The address contains a space or a control character";
  // Curl sends header lines as given, so a line break inside one would end it and begin another
  // header.
  for (const auto& [name, value] : s.headers) {
    if (name.empty()) return "A header has no name";
    for (unsigned char c : name)
      if (c <= ' ' || c >= 0x7F || c == ':') return "The header name \"" + name + "\" is not valid";
    for (unsigned char c : value)
      if (c == '\r' || c == '\n' || c == '\0')
        return "The value of header " + name + " contains a line break";
  }
  return {};
}

// Loopback never goes through a proxy, whatever the environment asks for.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* env = std::getenv(name); env && *env) {
      list += ',';
      list += env;
      break;
    }
  return list;
}

}  // namespace

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::Input, [this] { Poll(); });
}

WebRequests::~WebRequests() {
  engine_.RemoveSystem(systemId_);
  // Each easy handle must leave the multi handle before that is cleaned up below. Handles kept
  // elsewhere can still read the result set here.
  for (auto& state : active_) {
    Release(multi_, *state);
    state->phase = WebRequestState::Phase::Done;
    state->networkError = true;
    state->error = "Engine shut down";
    state->onComplete = nullptr;
  }
  for (auto& state : ended_) state->onComplete = nullptr;
  active_.clear();
  ended_.clear();
  if (multi_) Lib().multi_cleanup(Multi(multi_));
}

WebRequests& WebRequests::Current() {
  return Engine::Current().GetService<WebRequests>();
}

// Expects any transfer to be released already. The phase is Done on return, so an awaiting routine
// can see the end, while the callback waits in ended_ for Poll.
void WebRequests::Fail(const std::shared_ptr<WebRequestState>& state, std::string error) {
  state->phase = WebRequestState::Phase::Done;
  state->networkError = true;
  state->status = 0;
  state->response.clear();
  state->error = std::move(error);
  ended_.push_back(state);
}

void WebRequests::Start(const std::shared_ptr<WebRequestState>& state) {
  if (state->phase != WebRequestState::Phase::New) return;
  if (std::string refusal = Refusal(*state); !refusal.empty()) return Fail(state, std::move(refusal));
  // The library is opened for the first request.
  if (!multi_)
    if (const CurlLibrary* lib = CurlLibrary::Get()) multi_ = lib->multi_init();
  if (!multi_) return Fail(state, "Web requests are unavailable");
  CURL* easy = Lib().easy_init();
  if (!easy) return Fail(state, "Cannot create a transfer");

  WebRequestState& s = *state;
  s.easy = easy;
  s.errorBuffer[0] = '\0';
  CURLcode rc = CURLE_OK;
  // Keeps the first failure and lets the setup run straight on; the single test before
  // multi_add_handle then covers every option.
  auto check = [&rc](CURLcode code) {
    if (rc == CURLE_OK) rc = code;
  };
  // Capped at one day, 86,400,000 ms, so the cast cannot overflow a long. A time-out of 0.0004 s
  // truncates to 0, which curl takes as no limit, hence the floor of 1 ms where it is set.
  const auto timeoutMs = static_cast<long>(std::min(s.timeoutSeconds * 1000.0, 24.0 * 3600 * 1000));
  check(Lib().easy_setopt(easy, CURLOPT_URL, s.url.c_str()));
  check(Lib().easy_setopt(easy, CURLOPT_PRIVATE, &s));
  check(Lib().easy_setopt(easy, CURLOPT_ERRORBUFFER, s.errorBuffer));
  // Keeps curl from using signals for time-outs, which would affect the whole process.
  check(Lib().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  // An https request follows redirects only to https: a downgrade would hand its headers and body to
  // anyone on the path.
  const bool secure = StartsWithNoCase(s.url, "https://");
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0 brought the string forms and deprecated the bit masks
  check(Lib().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
  check(Lib().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https"));
#else
  check(Lib().easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
  check(Lib().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                          static_cast<long>(secure ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
  check(Lib().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
  check(Lib().easy_setopt(easy, CURLOPT_MAXREDIRS, WebRequest::kMaxRedirects));
  check(Lib().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
  // The value 2 makes curl require that the certificate matches the host name.
  check(Lib().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
  if (!s.trustedPem.empty()) {
    // In place of the CA bundle for this request (curl's blob overrides its CA file); curl copies it.
    curl_blob blob{s.trustedPem.data(), s.trustedPem.size(), CURL_BLOB_COPY};
    check(Lib().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob));
  }
  check(Lib().easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L)));
  // Stops early when the announced length is over the limit; WriteBody covers answers that
  // announce none.
  check(Lib().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxResponseBytes)));
  check(Lib().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody));
  check(Lib().easy_setopt(easy, CURLOPT_WRITEDATA, &s));
  check(Lib().easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent));
  std::string noProxy = NoProxyList();  // curl copies string options
  check(Lib().easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str()));

  if (s.method == "POST") {
    check(Lib().easy_setopt(easy, CURLOPT_POST, 1L));
    // With an explicit size the payload may contain zero bytes; otherwise curl would measure it
    // with strlen.
    check(Lib().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.payload.size())));
    check(Lib().easy_setopt(easy, CURLOPT_POSTFIELDS, s.payload.data()));  // the state outlives the transfer
    s.headerList = Lib().slist_append(s.headerList, "Expect:");            // no 100-continue round trip
  }
  for (const auto& [name, value] : s.headers) {
    // Curl takes "Name:" with nothing after it as an order to drop that header. An empty value is
    // therefore written as "Name;", which sends the header empty.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // A failed append returns null and leaves the old list intact, so the result is tested before
    // it replaces the pointer that must be freed later.
    if (curl_slist* grown = Lib().slist_append(s.headerList, line.c_str()))
      s.headerList = grown;
    else
      check(CURLE_OUT_OF_MEMORY);
  }
  if (s.headerList) check(Lib().easy_setopt(easy, CURLOPT_HTTPHEADER, s.headerList));

  if (rc == CURLE_OK && Lib().multi_add_handle(Multi(multi_), easy) == CURLM_OK) {
    s.phase = WebRequestState::Phase::InFlight;
    active_.push_back(state);
    return;
  }
  std::string why = rc != CURLE_OK ? Lib().easy_strerror(rc) : "the transfer could not be queued";
  // The handle never joined the multi handle, so it is freed directly and not through Release,
  // which would try to detach it.
  Lib().slist_free_all(s.headerList);
  s.headerList = nullptr;
  Lib().easy_cleanup(easy);
  s.easy = nullptr;
  Fail(state, "Cannot start the request: " + why);
}

// Order matters: detach from the multi handle, free the easy handle, then free the header list it
// refers to. Clearing both pointers makes a second call harmless.
void WebRequests::Release(void* multi, WebRequestState& s) {
  if (s.easy) {
    if (multi) Lib().multi_remove_handle(Multi(multi), s.easy);
    Lib().easy_cleanup(s.easy);
    s.easy = nullptr;
  }
  Lib().slist_free_all(s.headerList);
  s.headerList = nullptr;
}

// Does nothing unless the request is in active_. The argument must not refer to the element inside
// active_, because erase would change it before Fail uses it.
void WebRequests::Abort(const std::shared_ptr<WebRequestState>& state) {
  auto it = std::find(active_.begin(), active_.end(), state);
  if (it == active_.end()) return;
  Release(multi_, *state);
  active_.erase(it);
  Fail(state, "Request aborted");
}

void WebRequests::Finish(WebRequestState& s, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  // Must be read before Release frees the handle. The status is kept even when the transfer fails,
  // so a time-out midway through a body can show 200 together with a network error.
  Lib().easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
  s.status = status;
  if (code == CURLE_OK) {
    s.networkError = false;
    if (status < 200 || status >= 300) s.error = "HTTP " + std::to_string(status);
  } else {
    s.networkError = true;
    s.response.clear();
    // A refusal by WriteBody arrives as a plain write error, so the flag is tested before curl's
    // own message is used.
    if (s.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      s.error = "Response larger than " + std::to_string(s.maxResponseBytes) + " bytes";
    else if (s.errorBuffer[0] != '\0')
      s.error = s.errorBuffer;
    else
      s.error = Lib().easy_strerror(code);
  }
  Release(multi_, s);
  s.phase = WebRequestState::Phase::Done;
}

void WebRequests::Poll() {
  if (!active_.empty()) {
    int running = 0;
    if (CURLMcode mc = Lib().multi_perform(Multi(multi_), &running); mc != CURLM_OK)
      Debug::LogError(std::string("Web requests stalled: ") + Lib().multi_strerror(mc));
    int left = 0;
    while (CURLMsg* msg = Lib().multi_info_read(Multi(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Both values are copied out now, because the message does not survive the removal of its
      // handle in Finish.
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      auto it = std::find_if(active_.begin(), active_.end(), [easy](auto& s) { return s->easy == easy; });
      if (it == active_.end()) continue;
      std::shared_ptr<WebRequestState> state = std::move(*it);
      active_.erase(it);
      Finish(*state, result);
      ended_.push_back(std::move(state));
    }
  }
  // Reached even with no active transfers, since failed starts and aborts wait in ended_ alone.
  if (ended_.empty()) return;
  std::vector<std::shared_ptr<WebRequestState>> batch;
  batch.swap(ended_);  // callbacks may send new requests; those end in a later frame
  for (auto& state : batch) {
    WebRequest::Callback callback = std::move(state->onComplete);
    state->onComplete = nullptr;  // a callback holding its own request would keep it alive for ever
    if (!callback) continue;
    // An exception is contained here so that the remaining callbacks of the batch still run.
    try {
      callback(WebRequest(state));
    } catch (const std::exception& e) {
      Debug::LogError("Completion of the web request to " + state->url + " threw: " + e.what());
    } catch (...) {
      Debug::LogError("Completion of the web request to " + state->url + " threw a non-standard exception");
    }
  }
}
