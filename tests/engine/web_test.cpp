// Web requests against a loopback server, by routine and by callback; the main-thread queue.
#include <httplib.h>
#include <openssl/pem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/main_thread_queue.h"
#include "engine/net/web_request.h"
#include "engine/net/web_requests.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/remote_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A throwaway self-signed certificate, made in memory.
struct SelfSigned {
  // Both handles are made by the member initializers, so they exist before the constructor body
  // fills in the certificate; the destructor frees them.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  SelfSigned() {
    // Versions count from zero here, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Both times are offsets in seconds from now: the certificate is valid at once and for one
    // hour.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    const auto* cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
    // This edits the subject in place, because the name pointer belongs to the certificate. The
    // first -1 lets OpenSSL measure the string, the second appends the entry at the end.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0);
    // Issuer equals subject, which makes it self-signed. Signing has to stay last, since the
    // signature covers the fields set above it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  // The certificate as PEM text, for a client that should trust it.
  std::string Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text must be copied into a string before
    // the BIO is freed.
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

// A server on 127.0.0.1 with the few answers the tests need, on a port the system picks; over TLS when
// given a certificate.
class LoopbackServer {
 public:
  // Routes are registered first, then the port is bound on the calling thread, and the listening
  // thread starts last. That way port_ is known when the constructor returns and Url can be used
  // at once.
  explicit LoopbackServer(const SelfSigned* tls = nullptr)
      : owned_(tls ? std::make_unique<httplib::SSLServer>(tls->cert, tls->key)
                   : std::make_unique<httplib::Server>()),
        server_(*owned_) {
    // An idle kept-alive connection ends after one second, so it doesn't hold up the join in the
    // destructor for long.
    server_.set_keep_alive_timeout(1);
    server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the header check, so a request that gets a 400 shows up too. A count of
      // zero therefore means that no request got here.
      ++hellos_;
      if (req.get_header_value("X-Sprout") == "seven")
        res.set_content("hi", "text/plain");
      else
        res.status = 400;
    });
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads from its own, hence the lock.
      std::lock_guard lock(mutex_);
      lastContentType_ = req.get_header_value("Content-Type");
      res.set_content(req.body, "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/fail"); });
    server_.Get("/local", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The target is read at each request, so a test has to set it before it sends one to /away.
      res.set_redirect(awayTarget_);
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // This answer announces its length up front; /stream sends the same number of bytes without
      // announcing it. Together they exercise a size limit against the header and against the
      // bytes as they arrive.
      res.set_content(std::string(kBigBytes, 'x'), "application/octet-stream");
    });
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // The offset is the number of bytes written so far.
                                         // 3145728 bytes make exactly 48 chunks of 65536, so the
                                         // stream ends right at kBigBytes and a test can compare
                                         // sizes for equality.
                                         if (offset >= kBigBytes) {
                                           sink.done();
                                           return true;
                                         }
                                         std::string chunk(64 * 1024, 'y');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    // Never answers while the test runs; sleeps in small steps so the server can stop.
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      // Raised before the wait, so a test can hold back until its request has really reached the
      // server.
      ++hanging_;
      // The cap of 15 seconds lies above the 10 that RunFramesUntil waits by default, so a test
      // sees its own limit before this answer.
      auto until = Clock::now() + std::chrono::seconds(15);
      while (!stopping_ && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    secure_ = tls != nullptr;
    // Binding returns the port that the system picked, which Url then puts into each address.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    // The flag goes first: a /hang handler still sleeping would otherwise keep its server thread
    // busy for up to 15 seconds, and the join would wait for it.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string LastContentType() const {
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }
  int Hanging() const { return hanging_; }
  int Hellos() const { return hellos_; }
  // Where /away redirects to.
  void RedirectAwayTo(std::string url) {
    std::lock_guard lock(mutex_);
    awayTarget_ = std::move(url);
  }

  // 3 MiB, or 3145728 bytes: three times the limit of 1048576 that the size cases set.
  static constexpr size_t kBigBytes = 3u << 20;

 private:
  std::unique_ptr<httplib::Server> owned_;
  // Refers to the object in owned_, which must be declared before it because members are
  // initialized in that order.
  httplib::Server& server_;
  bool secure_ = false;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the test thread writes it and the server's handlers poll it; the two counters
  // below go the other way.
  std::atomic<bool> stopping_{false};
  std::atomic<int> hanging_{0};
  std::atomic<int> hellos_{0};
  mutable std::mutex mutex_;
  std::string lastContentType_;
  std::string awayTarget_;
};

// The engine goes in TearDown, before the server: its kept-alive connections close first.
class WebTest : public EngineTest {
 protected:
  // Runs frames on the real clock, with short sleeps, until `done` holds or `seconds` of wall time passed.
  bool RunFramesUntil(const std::function<bool()>& done, double seconds = 10) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is checked before the clock and before any frame, so something already done
    // returns true without running a frame.
    while (!done()) {
      if (Clock::now() > until) return false;
      engine->RunFrame();
      ++framesRun;
      // The sleep gives the server and the network time to work, and keeps the loop from spinning
      // through thousands of frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Returns as soon as the request reports its end. A callback may still be due then, which is why
  // some tests run more frames before they count calls.
  bool Finish(const WebRequest& request) {
    return RunFramesUntil([&] { return request.isDone(); });
  }

  LoopbackServer server;
  int framesRun = 0;
};

TEST_F(WebTest, GetSendsItsHeadersAndTheCallbackRunsOnceOnTheMainThread) {
  int calls = 0;
  std::thread::id ranOn;
  WebRequest request = WebRequest::Get(server.Url("/hello"));
  // The two names differ only in case. The server answers 200 only when the value it reads is
  // "seven", so the second call must replace the first.
  request.SetHeader("x-sprout", "wrong").SetHeader("X-Sprout", "seven").Send([&](const WebRequest& r) {
    ++calls;
    ranOn = std::this_thread::get_id();
    EXPECT_EQ(r.body(), "hi");
  });
  ASSERT_TRUE(Finish(request));
  // Extra frames after the end would bring out a second call of the callback.
  Frames(3);
  EXPECT_EQ(request.responseCode(), 200);
  EXPECT_EQ(request.body(), "hi");
  EXPECT_EQ(request.error(), "");
  EXPECT_FALSE(request.isNetworkError());
  EXPECT_FALSE(request.isHttpError());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WebTest, PostBodiesArriveAsSent) {
  std::string json = R"({"appId":"a1","name":"stage12","value":"win"})";
  WebRequest posted = WebRequest::Post(server.Url("/echo"), json, "application/json").Send();
  ASSERT_TRUE(Finish(posted));
  EXPECT_EQ(posted.body(), json);
  EXPECT_EQ(server.LastContentType(), "application/json");

  WebRequest form = WebRequest::PostForm(server.Url("/echo"), {{"code", "A B&c=d"}, {"isTest", "1"}}).Send();
  ASSERT_TRUE(Finish(form));
  // Traced for the first field: the space becomes +, & becomes %26 and = becomes %3D, so "A B&c=d"
  // arrives as "A+B%26c%3Dd". The bare & and = are left to separate the fields, which keep their
  // order.
  EXPECT_EQ(form.body(), "code=A+B%26c%3Dd&isTest=1");
  EXPECT_EQ(server.LastContentType(), "application/x-www-form-urlencoded");
}

TEST_F(WebTest, EveryFailureEndsWithAnErrorTheCallerCanRead) {
  // One row for each way to fail. errorHas is a part of the message, not the whole, so the wording
  // around it may change.
  struct Case {
    const char* what;
    WebRequest request;
    bool networkError;
    long status;
    const char* errorHas;
    const char* body;
  };
  std::string refused = "http://127.0.0.1:" + std::to_string(RemoteServer::ClosedPort()) + "/";
  // An answer with an error status counts as an HTTP error and keeps its body. A request broken
  // off on the way counts as a network error with an empty body, yet keeps the last status
  // received: 302 for a refused redirect, 200 for a body over the limit, and 0 where no answer
  // came.
  std::vector<Case> cases = {
      {"server error", WebRequest::Get(server.Url("/fail")), false, 500, "HTTP 500", "boom"},
      {"redirect followed", WebRequest::Get(server.Url("/moved")), false, 500, "HTTP 500", "boom"},
      {"redirect loop", WebRequest::Get(server.Url("/loop")), true, 302, "redirect", ""},
      {"connection refused", WebRequest::Get(refused), true, 0, "connect", ""},
      {"announced size over the limit", WebRequest::Get(server.Url("/big")).SetMaxResponseBytes(1 << 20),
       true, 200, "larger than 1048576 bytes", ""},
      {"streamed size over the limit", WebRequest::Get(server.Url("/stream")).SetMaxResponseBytes(1 << 20),
       true, 200, "larger than 1048576 bytes", ""},
      {"not http", WebRequest::Get("file:///etc/passwd"), true, 0, "http", ""},
      {"redirect off the web", WebRequest::Get(server.Url("/local")), true, 302, "file", ""},
      {"header injection", WebRequest::Get(server.Url("/hello")).SetHeader("X-Sprout", "seven\r\nHost: evil"),
       true, 0, "line break", ""},
      {"no address", WebRequest(), true, 0, "http", ""},
  };
  // All are sent before any is awaited, so they overlap and one failure must not disturb another.
  for (Case& c : cases) c.request.Send();
  ASSERT_TRUE(RunFramesUntil([&] {
    return std::all_of(cases.begin(), cases.end(), [](const Case& c) { return c.request.isDone(); });
  }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.request.isNetworkError(), c.networkError);
    // The two flags exclude each other: each row expects exactly one of them to be set.
    EXPECT_EQ(c.request.isHttpError(), !c.networkError);
    EXPECT_EQ(c.request.responseCode(), c.status);
    EXPECT_NE(c.request.error().find(c.errorHas), std::string::npos) << c.request.error();
    EXPECT_EQ(c.request.body(), c.body);
  }
}

TEST_F(WebTest, AnUntrustedCertificateIsRefused) {
  SelfSigned certificate;
  // A local server is destroyed when the test body ends, which is before TearDown. Unlike the
  // fixture's own server, it would go before the engine unless the test drops the engine itself.
  LoopbackServer tlsServer(&certificate);
  WebRequest request = WebRequest::Get(tlsServer.Url("/fail")).Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_NE(request.error().find("certificate"), std::string::npos) << request.error();
  engine.reset();  // before the server goes
}

TEST_F(WebTest, AnHttpsRequestNeverFollowsARedirectDownToHttp) {
  SelfSigned certificate;
  LoopbackServer tlsServer(&certificate);
  // The two servers point at each other: /away over TLS leads down to plain http, and /away over
  // plain http leads up to TLS.
  tlsServer.RedirectAwayTo(server.Url("/hello"));
  server.RedirectAwayTo(tlsServer.Url("/fail"));
  auto trusted = [&](const std::string& url) {
    // The header matters for the downward case: if the redirect were followed, /hello would answer
    // 200 with "hi", a clear success instead of a 400.
    return WebRequest::Get(url).SetHeader("X-Sprout", "seven").TrustCertificates(certificate.Pem()).Send();
  };
  WebRequest down = trusted(tlsServer.Url("/away"));
  WebRequest withinTls = trusted(tlsServer.Url("/moved"));
  WebRequest up = trusted(server.Url("/away"));
  ASSERT_TRUE(Finish(down));
  ASSERT_TRUE(Finish(withinTls));
  ASSERT_TRUE(Finish(up));

  EXPECT_TRUE(down.isNetworkError());
  // The refused redirect leaves its own status behind, and the empty body shows that nothing from
  // the target was taken over.
  EXPECT_EQ(down.responseCode(), 302);
  EXPECT_EQ(down.body(), "");
  EXPECT_NE(down.error().find("http"), std::string::npos) << down.error();
  EXPECT_EQ(server.Hellos(), 0) << "the plain-http server was reached";
  // The trusted certificate works, and redirects that keep TLS are still followed.
  EXPECT_EQ(withinTls.responseCode(), 500);
  EXPECT_EQ(withinTls.body(), "boom");
  // Going up from http to https is allowed, and the trusted certificate given at the start still
  // applies after the redirect.
  EXPECT_EQ(up.responseCode(), 500);
  EXPECT_EQ(up.body(), "boom");
  engine.reset();  // before the server goes
}

TEST_F(WebTest, BodiesOfSeveralMegabytesArriveWholeWithinTheDefaultLimit) {
  WebRequest announced = WebRequest::Get(server.Url("/big")).Send();
  WebRequest streamed = WebRequest::Get(server.Url("/stream")).Send();
  ASSERT_TRUE(Finish(announced));
  ASSERT_TRUE(Finish(streamed));
  EXPECT_EQ(announced.body(), std::string(LoopbackServer::kBigBytes, 'x'));
  // The size is enough here: lost or repeated chunks would change it.
  EXPECT_EQ(streamed.body().size(), LoopbackServer::kBigBytes);
  EXPECT_EQ(streamed.error(), "");
}

TEST_F(WebTest, TimeOutEndsTheRequestWhileFramesGoOn) {
  auto start = Clock::now();
  // The server would stay silent for 15 seconds and Finish gives up after 10, so an end after
  // about one second can only come from the timeout.
  WebRequest request = WebRequest::Get(server.Url("/hang")).SetTimeout(1).Send();
  ASSERT_TRUE(Finish(request));
  double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
  // A little under the full second, to allow for timer rounding.
  EXPECT_GE(waited, 0.95);
  // With sleeps of 2 ms, one second has room for a few hundred frames. More than 20 is a loose
  // bound that holds on a slow machine but fails if a frame blocks on the request.
  EXPECT_GT(framesRun, 20) << "the frames kept running while the server stayed silent";
}

// The routine copies its results into these fields, since its own locals are gone by the time the
// test looks.
struct Fetcher : Component {
  std::string body;
  std::string error;
  uint64_t sentFrame = 0;
  uint64_t resumedFrame = 0;
  bool cached = false;

  Routine IFetch(std::string url) {
    sentFrame = Time::frameCount();
    // There is no call to Send: awaiting the request is what starts it.
    WebRequest request = co_await WebRequest::Get(url);
    resumedFrame = Time::frameCount();
    body = request.body();
    error = request.error();
    WebRequest again = co_await request;  // already ended: no wait
    // True only if the second await came back in the same frame and with the same body.
    cached = Time::frameCount() == resumedFrame && again.body() == body;
  }
};

TEST_F(WebTest, RoutineAwaitsTheRequestAndResumesInALaterFrame) {
  Fetcher* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
  Frames(1);
  RoutineHandle routine = fetcher->StartCoroutine(fetcher->IFetch(server.Url("/fail")));
  ASSERT_TRUE(RunFramesUntil([&] { return !routine.IsRunning(); }));
  EXPECT_EQ(fetcher->body, "boom");
  EXPECT_EQ(fetcher->error, "HTTP 500");
  // Strictly later: even a quick answer from a local server must not resume the routine in the
  // frame that sent it.
  EXPECT_GT(fetcher->resumedFrame, fetcher->sentFrame);
  EXPECT_TRUE(fetcher->cached);
}

TEST_F(WebTest, AbortEndsTheRequestAtOnceAndCallsBackNextFrame) {
  int calls = 0;
  WebRequest request = WebRequest::Get(server.Url("/hang")).Send([&](const WebRequest&) { ++calls; });
  // Waits until the server holds the request, so the abort hits one that is really under way.
  ASSERT_TRUE(RunFramesUntil([&] { return server.Hanging() > 0; }));
  request.Abort();
  EXPECT_TRUE(request.isDone());
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_EQ(request.error(), "Request aborted");
  // The state changes inside Abort, but the callback does not run from there; it waits for a
  // frame. Code that aborts is thus not re-entered by its own handler.
  EXPECT_EQ(calls, 0);
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(WebRequests::Current().InFlight(), 0u);
}

TEST_F(WebTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  int calls = 0;
  WebRequest first = WebRequest::Get(server.Url("/fail")).Send([](const WebRequest&) {
    throw std::runtime_error("handler broke");
  });
  WebRequest second = WebRequest::Get(server.Url("/fail")).Send([&](const WebRequest&) { ++calls; });
  ASSERT_TRUE(Finish(first));
  ASSERT_TRUE(Finish(second));
  // One more frame, because a request can report its end before its callback has run.
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.ContainsError("handler broke"));
}

TEST_F(WebTest, DestroyingTheEngineWithRequestsInFlightIsClean) {
  Fetcher* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
  // One request is awaited by a routine and the next has a callback, so both kinds of waiting are
  // open when the engine goes.
  fetcher->StartCoroutine(fetcher->IFetch(server.Url("/hang")));
  bool called = false;
  WebRequest request = WebRequest::Get(server.Url("/hang")).Send([&](const WebRequest&) { called = true; });
  // Both must have reached the server, hence two.
  ASSERT_TRUE(RunFramesUntil([&] { return server.Hanging() >= 2; }));
  engine.reset();
  EXPECT_FALSE(called);
  // The handle outlives the engine and still gives a final state and a reason.
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(request.error(), "Engine shut down");
}

// ---- main-thread queue ----

using MainThreadQueueTest = EngineTest;

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsOnTheMainThreadInPostingOrder) {
  MainThreadQueue& queue = MainThreadQueue::Current();
  const std::thread::id mainThread = std::this_thread::get_id();
  // Neither this vector nor the flag has a lock: the posted work is meant to run on the thread
  // that reads them, and the flag records any item that did not.
  std::vector<int> order;
  bool offMainThread = false;
  std::thread worker([&] {
    // Each item takes its own copy of i, because the loop has moved on by the time the item runs.
    for (int i = 0; i < 1000; ++i)
      queue.Post([&, i] {
        order.push_back(i);
        offMainThread |= std::this_thread::get_id() != mainThread;
      });
  });
  auto until = Clock::now() + std::chrono::seconds(10);
  while (order.size() < 1000 && Clock::now() < until) Frames(1);  // drains race the posts
  // Joined before the first assertion: a failed ASSERT leaves the function, and destroying a
  // thread that is still joinable ends the program.
  worker.join();
  ASSERT_EQ(order.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);
  EXPECT_FALSE(offMainThread);
}

TEST_F(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  MainThreadQueue& queue = MainThreadQueue::Current();
  std::vector<uint64_t> frames;
  // The inner item refers to the test's own locals, not to the outer item, so it can still run
  // after the outer one is gone.
  queue.Post([&] {
    frames.push_back(Time::frameCount());
    queue.Post([&] { frames.push_back(Time::frameCount()); });
  });
  EXPECT_TRUE(frames.empty()) << "nothing runs before the next frame";
  Frames(2);
  ASSERT_EQ(frames.size(), 2u);
  // Exactly one frame apart: the inner item is neither run in the same drain nor delayed further.
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(MainThreadQueueTest, ThrowingWorkIsLoggedAndTheRestStillRuns) {
  MainThreadQueue& queue = MainThreadQueue::Current();
  int ran = 0;
  queue.Post([] { throw std::runtime_error("cloud answer broken"); });
  queue.Post([&] { ++ran; });
  // A single frame has to get through both items, the throwing one first.
  Frames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.ContainsError("cloud answer broken"));
}

TEST_F(MainThreadQueueTest, SenderOutlivingTheEngineDropsWorkSafely) {
  // Taken while the engine is alive; the sender is then the worker's way to post after the queue's
  // owner is gone.
  MainThreadQueue::Sender sender = MainThreadQueue::Current().GetSender();
  std::atomic<bool> go{false};
  std::atomic<int> accepted{0};
  std::thread worker([&] {
    while (!go) std::this_thread::yield();
    // How many posts get in depends on the race and differs from run to run. Only the post after
    // the reset has a fixed answer, which is false.
    for (int i = 0; i < 1000; ++i) accepted += sender.Post([] {}) ? 1 : 0;
  });
  go = true;
  engine.reset();  // races the worker's posts
  worker.join();
  EXPECT_FALSE(sender.Post([] {}));
}

}  // namespace
