// The desktop remote-configuration and push services against a loopback server and a real inbox folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_requests.h"
#include "tables/desktop_push_service.h"
#include "tables/http_remote_config_service.h"
#include "tables/push_message.h"
#include "tables/recent_ids.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/remote_server.h"
#include "tests/support/temp_dir.h"

namespace {

// The engine goes before the server, so its kept-alive connections close first.
class RemoteServicesTest : public EngineTest {
 protected:
  // Waiting has to run frames, because completions are handed over on the main thread while the
  // engine runs. It returns false when the time runs out before the condition holds, so callers
  // assert the result, except where the pause itself is wanted.
  bool Until(const std::function<bool()>& done, double seconds = 10) {
    return RunFramesUntil(*engine, done, seconds);
  }

  // One fetch to its end; the completion's task state, or nothing if it never came.
  std::optional<FetchTaskState> Fetch(HttpRemoteConfigService& service) {
    // The empty optional doubles as the "not finished" mark. The completion notes its own thread,
    // which is compared only after the wait, so a completion that ran on a worker fails the test
    // even when its state is right.
    std::optional<FetchTaskState> task;
    std::thread::id ranOn;
    service.FetchAsync([&](FetchTaskState t) {
      task = t;
      ranOn = std::this_thread::get_id();
    });
    if (!Until([&] { return task.has_value(); })) return std::nullopt;
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "completions run on the main thread";
    return task;
  }

  RemoteServer server;
};

TEST_F(RemoteServicesTest, AValidAnswerTakesEffectOnlyWhenActivated) {
  // The keys cover different cases: FlipFlop is text over a default, TestDevice is text with no
  // default, LogEvent is a number over a default, and Elsewhere is text under a key the service
  // does not hand out. StageData, asked for below, is in neither the answer nor the defaults.
  server.SetConfig(200, R"({"FlipFlop": "1", "TestDevice": "[\"a\"]", "LogEvent": 1, "Elsewhere": "x"})");
  HttpRemoteConfigService service(server.Url("/config"));
  service.SetDefaults({{"FlipFlop", "0"}, {"LogEvent", "0"}});
  ASSERT_EQ(Fetch(service), FetchTaskState::Completed);
  EXPECT_EQ(service.Info().LastFetchStatus, LastFetchStatus::Success);
  EXPECT_FALSE(service.Info().FetchTime.empty());
  EXPECT_EQ(service.GetValue("FlipFlop"), "0") << "the defaults answer until the values take effect";

  service.Activate();
  EXPECT_EQ(service.GetValue("FlipFlop"), "1");
  // The value is itself JSON carried as text. One level of escaping goes when the answer is
  // parsed, and what remains is handed on unparsed.
  EXPECT_EQ(service.GetValue("TestDevice"), "[\"a\"]");
  EXPECT_EQ(service.GetValue("LogEvent"), "0") << "a value that is not text keeps what was there";
  EXPECT_TRUE(log.ContainsError("\"LogEvent\" is not text"));
  EXPECT_EQ(service.GetValue("Elsewhere"), std::nullopt);
  EXPECT_EQ(service.GetValue("StageData"), std::nullopt);
}

TEST_F(RemoteServicesTest, HostileOrFailedAnswersFailTheFetchAndChangeNothing) {
  // The two cases with an error status carry a body that would be accepted with 200, so the status
  // alone must fail them. The huge body is well-formed JSON holding 3 << 20 = 3145728 digits, so
  // only its size can be the reason for refusal.
  struct Case {
    const char* name;
    int status;
    std::string body;
    FetchFailureReason reason;
  } cases[] = {
      {"not JSON", 200, "<html>hello</html>", FetchFailureReason::Error},
      {"an array", 200, R"(["FlipFlop", "1"])", FetchFailureReason::Error},
      {"a string", 200, R"("FlipFlop")", FetchFailureReason::Error},
      {"cut short", 200, R"({"FlipFlop": "1")", FetchFailureReason::Error},
      {"huge", 200, "{\"FlipFlop\": \"" + std::string(3u << 20, '1') + "\"}", FetchFailureReason::Error},
      {"server error", 500, R"({"FlipFlop": "1"})", FetchFailureReason::Error},
      {"throttled", 429, R"({"FlipFlop": "1"})", FetchFailureReason::Throttled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetConfig(c.status, c.body);
    // A service for each case, so that no value or status of the case before can decide the
    // result.
    HttpRemoteConfigService service(server.Url("/config"));
    ASSERT_EQ(Fetch(service), FetchTaskState::Faulted);
    EXPECT_EQ(service.Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service.Info().LastFetchFailureReason, c.reason);
    // Both sides are truth values. For an Error the right side is true, so the end time must be
    // empty; for the 429 it is false, so an end time must be set.
    EXPECT_EQ(service.Info().ThrottledEndTime.empty(), c.reason != FetchFailureReason::Throttled);
    // Activating after a failed fetch must have nothing to bring in. No defaults were set, so even
    // a body that contained FlipFlop has to leave the key without a value.
    service.Activate();
    EXPECT_EQ(service.GetValue("FlipFlop"), std::nullopt);
  }
}

TEST_F(RemoteServicesTest, NoAddressFetchesNothingAndFailsAtOnce) {
  HttpRemoteConfigService service("");
  std::optional<FetchTaskState> task;
  service.FetchAsync([&](FetchTaskState t) { task = t; });
  // Checked before a frame runs: a request that had been started would still be counted here. The
  // single frame that follows is enough for the failure to be reported.
  EXPECT_EQ(engine->GetService<WebRequests>().InFlight(), 0u);
  Frames(1);
  EXPECT_EQ(task, FetchTaskState::Faulted);
  EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(RemoteServicesTest, AFetchWhileAnotherRunsIsToldItIsPending) {
  server.Hold(true);
  server.SetConfig(200, R"({"FlipFlop": "1"})");
  HttpRemoteConfigService service(server.Url("/config"));
  std::optional<FetchTaskState> first;
  service.FetchAsync([&](FetchTaskState t) { first = t; });
  // The held server has counted the request but not answered it, so the first fetch is certain to
  // be open when the second one starts.
  ASSERT_TRUE(Until([&] { return server.ConfigRequests() == 1; }));
  // The refused second call still ends as Completed. Only the status in Info tells it apart from a
  // real fetch, so callers must read both.
  EXPECT_EQ(Fetch(service), FetchTaskState::Completed);
  EXPECT_EQ(service.Info().LastFetchStatus, LastFetchStatus::Pending);
  server.Hold(false);
  ASSERT_TRUE(Until([&] { return first.has_value(); }));
  EXPECT_EQ(service.Info().LastFetchStatus, LastFetchStatus::Success);
  // Still one request: the second call neither sent its own nor disturbed the first, whose success
  // replaced the Pending status.
  EXPECT_EQ(server.ConfigRequests(), 1);
}

// What a push service delivered, from whichever thread it called.
struct Received {
  // Guards both vectors, since the callbacks may run beside the test. Use Count() while the
  // service is alive; the vectors are read directly only after the service's scope has closed.
  std::mutex mutex;
  std::vector<PushMessage> messages;
  std::vector<std::string> tokens;
  size_t Count() {
    std::lock_guard lock(mutex);
    return messages.size();
  }
};

// The callbacks keep a reference to `received`, so it must outlive the service. The tests declare
// it first for that reason.
void Subscribe(DesktopPushService& service, Received& received) {
  service.Subscribe(
      [&received](const PushMessage& m) {
        std::lock_guard lock(received.mutex);
        received.messages.push_back(m);
      },
      [&received](const std::string& t) {
        std::lock_guard lock(received.mutex);
        received.tokens.push_back(t);
      });
}

// A file as a writer leaves it; `settled` dates it back so the inbox takes it at its first look.
void Write(const std::filesystem::path& file, const std::string& text, bool settled = true) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // time is set. Closing later could write again and make the file look fresh.
  std::ofstream(file, std::ios::binary) << text;
  if (settled)
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
}

TEST_F(RemoteServicesTest, InboxFilesAreReadOnceAndRemovedBrokenOnesRefused) {
  TempDir dir;
  const auto inbox = dir.path() / "inbox";
  std::filesystem::create_directories(inbox);
  // Only a.json should be delivered. b.json has a number where text is required, c.txt has another
  // extension, and e.json is one byte over the size limit.
  Write(inbox / "a.json", R"({"from": "gifts", "message_id": "m-1", "data": {"GemQty": "5"}})");
  Write(inbox / "b.json", R"({"from": "gifts", "data": {"GemQty": 5}})");
  Write(inbox / "c.txt", R"({"from": "gifts", "message_id": "m-3"})");
  Write(inbox / "e.json", std::string(kMaxPushMessageBytes + 1, ' '));
  Write(dir.path() / "outside.json", R"({"from": "gifts", "message_id": "m-4"})");
  // The link points to a well-formed, settled message, so following it would show up as a second
  // delivery.
  std::filesystem::create_symlink(dir.path() / "outside.json", inbox / "d.json");

  Received received;
  {
    DesktopPushService service({"", inbox, 1, "token-7"});
    Subscribe(service, received);
    // Waits for the refused files to go, not for the message count, because a delivery alone would
    // not show that the broken ones had been dealt with.
    ASSERT_TRUE(Until([&] {
      return !std::filesystem::exists(inbox / "b.json") && !std::filesystem::exists(inbox / "e.json");
    }));
  }
  ASSERT_EQ(received.messages.size(), 1u);
  EXPECT_EQ(received.messages[0].MessageId, "m-1");
  EXPECT_EQ(received.messages[0].Data.at("GemQty"), "5");
  EXPECT_EQ(received.tokens, std::vector<std::string>{"token-7"});
  EXPECT_FALSE(std::filesystem::exists(inbox / "a.json"));
  EXPECT_TRUE(std::filesystem::exists(inbox / "c.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(inbox / "d.json")) << "links are not followed";
  EXPECT_TRUE(log.ContainsError("b.json refused"));
  EXPECT_TRUE(log.ContainsError("e.json refused: the message is too large"));
}

// A writer still at work, or one writing a hidden copy to rename, must not lose its message.
TEST_F(RemoteServicesTest, InboxFilesStillBeingWrittenOrHiddenWaitAndOddNamesReachTheLogPlain) {
  TempDir dir;
  const auto inbox = dir.path() / "inbox";
  std::filesystem::create_directories(inbox);
  const std::string gift = R"({"from": "gifts", "message_id": "m-1"})";
  // The same good message is written twice and each copy has one reason to wait: this one was
  // modified just now, the next is old enough but has a hidden name.
  Write(inbox / "fresh.json", gift, /*settled=*/false);
  Write(inbox / ".partial.json", gift);
  // The name holds an escape character, which starts a terminal control sequence. The broken
  // content makes the service log a refusal with that name in it.
  Write(inbox / "bad\x1b[2J.json", "{");

  Received received;
  {
    DesktopPushService service({"", inbox, 60, ""});  // one look in this test's time
    Subscribe(service, received);
    // The removal of this file proves that the look took place; without it, the two files left
    // behind would prove nothing.
    ASSERT_TRUE(Until([&] { return !std::filesystem::exists(inbox / "bad\x1b[2J.json"); }));
  }
  EXPECT_EQ(received.Count(), 0u);
  EXPECT_TRUE(std::filesystem::exists(inbox / "fresh.json")) << "left for a later look";
  EXPECT_TRUE(std::filesystem::exists(inbox / ".partial.json"));
  // The escape character is logged as a question mark and the rest of the name is kept, so the
  // line can still be matched to its file.
  EXPECT_TRUE(log.ContainsError("bad?[2J.json refused"));
  EXPECT_FALSE(log.ContainsError("\x1b"));
}

TEST(RecentIdsTest, ForgetsTheIdSeenLongestAgoNotTheOneThatSortsFirst) {
  // With room for two, m-b and m-a fill the list. The repeated m-b is refused and does not renew
  // its place, so m-c pushes out m-b. Dropping by sort order would have lost m-a instead.
  RecentIds ids(2);
  EXPECT_TRUE(ids.Insert("m-b"));
  EXPECT_TRUE(ids.Insert("m-a"));
  EXPECT_FALSE(ids.Insert("m-b")) << "seen";
  EXPECT_TRUE(ids.Insert("m-c"));
  EXPECT_FALSE(ids.Contains("m-b")) << "the oldest went";
  EXPECT_TRUE(ids.Contains("m-a"));
  EXPECT_TRUE(ids.Contains("m-c"));
}

TEST_F(RemoteServicesTest, PolledMessagesArriveOnceWithTheTokenAsked) {
  // The third message has a list where text is required. It must be refused alone, without costing
  // the two good ones beside it.
  server.SetPush(R"([{"from": "gifts", "message_id": "m-1", "data": {"GemQty": "5"}},
                     {"from": "gifts", "message_id": "m-2"},
                     {"from": "gifts", "message_id": "m-3", "data": {"GemQty": ["5"]}}])");
  Received received;
  DesktopPushService service({server.Url("/push"), {}, 1, "tok/en 1"});
  Subscribe(service, received);
  // The server gives the same answer to each poll, so a count that stays at 2 past the second
  // request shows that message ids are remembered between polls.
  ASSERT_TRUE(Until([&] { return server.PushRequests() >= 2 && received.Count() == 2; }));
  // One more answer arrives after the second poll's request: the same messages are not taken again.
  Until([] { return false; }, 0.2);
  EXPECT_EQ(received.Count(), 2u);
  // A slash and a space have to be escaped in a web address, so getting the token back unchanged
  // shows that it survived the request.
  EXPECT_EQ(server.LastPushToken(), "tok/en 1");
  EXPECT_TRUE(log.ContainsError("Push poll: a message refused"));
}

TEST(PushMessageTest, OnlyPlainMessagesOfTextDataAreRead) {
  // The rows fix the format: an object with a text sender and a text id, no control characters in
  // the sender, and optional data that must be an object holding only text.
  struct Case {
    const char* text;
    bool read;
  } cases[] = {
      {R"({"from": "gifts", "message_id": "m", "data": {"GemQty": "5"}})", true},
      {R"({"from": "gifts", "message_id": "m"})", true},
      {R"({"message_id": "m"})", false},
      {R"({"from": "gifts", "message_id": 7})", false},
      {R"({"from": "gi\nfts", "message_id": "m"})", false},
      {R"({"from": "gifts", "message_id": "m", "data": []})", false},
      {R"({"from": "gifts", "message_id": "m", "data": {"GemQty": 5}})", false},
      {R"({"from": "gifts", "message_id": "m", "data": {"GemQty": null}})", false},
      {R"(["from", "gifts"])", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ParsePushMessage(c.text, &why).has_value(), c.read) << c.text;
    // The reason is filled exactly when the message is refused, so a caller may rely on it for the
    // log line.
    EXPECT_EQ(why.empty(), c.read) << c.text;
  }
  std::string many = R"({"from": "gifts", "message_id": "m", "data": {)";
  // Builds the pairs k0 to k32, with a comma before each but the first. Each pair is acceptable
  // alone, so the 33 together are refused for their number.
  for (int i = 0; i < 33; ++i) many += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": \"1\"";
  EXPECT_FALSE(ParsePushMessage(many + "}}"));
}

TEST(PushMessageTest, APollAnswerKeepsItsGoodMessagesUpToTheCap) {
  std::vector<std::string> refusals;
  EXPECT_TRUE(ParsePushMessages(R"({"from": "gifts"})", &refusals).empty());
  EXPECT_EQ(refusals, std::vector<std::string>{"the answer is not a JSON array"});

  std::string answer = "[";
  // The 40 messages share one id and still count separately: the parser does not look for repeats,
  // it only stops at the cap. The messages beyond the cap give one refusal between them, not one
  // each.
  for (int i = 0; i < 40; ++i) answer += (i ? "," : "") + std::string(R"({"from":"g","message_id":"m"})");
  refusals.clear();
  EXPECT_EQ(ParsePushMessages(answer + "]", &refusals).size(), kMaxPushPollMessages);
  EXPECT_EQ(refusals.size(), 1u);
}

}  // namespace
