// The HTTP client against a real server on this machine: answers, HTTP errors, refusals,
// the size and time limits and the address rule, all without a poll that waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/LocalServer.h"

namespace jk {
namespace {

using Clock = std::chrono::steady_clock;

// What one wait produced: the answer, the number of Poll calls and the slowest of them. A request
// already done at the start leaves polls at 0.
struct Polled {
  HttpResult result;
  int polls = 0;
  double longestPollMs = 0;
};

// Polls as a frame loop would, a millisecond apart, until the request is done.
Polled PollUntilDone(HttpClient::RequestId id, int maxPolls = 30000) {
  Polled out;
  auto& client = HttpClient::Instance();
  // Each round sleeps at least 1 ms, so the default 30000 rounds last 30 s or more, well beyond
  // the client's 10 s default timeout. The cap keeps a request that never finishes from hanging
  // the run.
  while (!client.IsDone(id) && out.polls < maxPolls) {
    auto start = Clock::now();
    client.Poll();
    // The clock stops before the sleep below, so only time spent inside Poll counts.
    out.longestPollMs =
        std::max(out.longestPollMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++out.polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  out.result = client.Take(id);
  return out;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.Server();
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("none", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    s.Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // Chunked, so the client cannot know the length in advance.
    s.Get("/stream/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      size_t total = std::stoul(req.matches[1]);
      // The provider is called again with the bytes sent so far as offset, until done() ends the
      // stream. A total of 262145 goes out as 16 pieces of 16384 and a last one of 1. It captures
      // total by value because it runs after this handler has returned.
      res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        std::string piece(std::min<size_t>(16384, total - offset), 'y');
        return sink.write(piece.data(), piece.size());
      });
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // Lets a handler still looping in /stall return; otherwise its thread would go on waiting.
    released = true;
    // The client is shared by all tests, so a leftover request would show up in the next one's
    // PendingCount.
    HttpClient::Instance().CancelAll();
  }
  // Written by the test thread and read by server threads, hence atomic. Declared before server so
  // that it is destroyed after it and outlives the handlers that read it.
  std::atomic<bool> released{false};
  test::LocalServer server;
};

TEST_F(HttpClientTest, AnswersAndHttpErrors) {
  struct Case {
    const char* path;
    bool httpError;
    long code;
    const char* text;
  } cases[] = {{"/text", false, 200, "hello"},
               {"/missing", true, 404, "none"},
               {"/broken", true, 500, ""},
               {"/moved", false, 302, ""}};  // redirects are not followed
  for (const auto& c : cases) {
    auto id = HttpClient::Instance().Get(server.Url(c.path));
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(HttpClient::Instance().IsDone(id)) << "a request never completes inside Get";
    Polled p = PollUntilDone(id);
    EXPECT_FALSE(p.result.networkError) << c.path << ": " << p.result.error;
    EXPECT_EQ(p.result.httpError, c.httpError) << c.path;
    EXPECT_EQ(p.result.responseCode, c.code) << c.path;
    EXPECT_EQ(p.result.text, c.text) << c.path;
    // A 302 counts as a plain answer without error text, while 404 and 500 must carry some
    // although they are not network errors.
    EXPECT_EQ(p.result.error.empty(), !c.httpError) << c.path;
  }
  EXPECT_EQ(HttpClient::Instance().PendingCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  int port = test::ClosedPort();
  Polled p = PollUntilDone(HttpClient::Instance().Get("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_TRUE(p.result.networkError);
  EXPECT_FALSE(p.result.httpError);
  EXPECT_EQ(p.result.responseCode, 0);
  EXPECT_FALSE(p.result.error.empty());
}

TEST_F(HttpClientTest, AnswerOverTheSizeLimitIsDropped) {
  // Get is called without options, so this must equal the client's default limit. Exactly 262144
  // bytes pass and one more fails, whether the length is announced up front or only found out
  // while a stream arrives.
  constexpr size_t kLimit = 256 * 1024;
  struct Case {
    std::string path;
    bool fails;
  } cases[] = {{"/size/" + std::to_string(kLimit), false},
               {"/size/" + std::to_string(kLimit + 1), true},
               {"/stream/" + std::to_string(kLimit), false},
               {"/stream/" + std::to_string(kLimit + 1), true},
               {"/stream/" + std::to_string(4 * kLimit), true}};
  for (const auto& c : cases) {
    Polled p = PollUntilDone(HttpClient::Instance().Get(server.Url(c.path)));
    EXPECT_EQ(p.result.networkError, c.fails) << c.path << ": " << p.result.error;
    EXPECT_EQ(p.result.text.size(), c.fails ? 0 : kLimit) << c.path;
  }
}

TEST_F(HttpClientTest, StalledServerTimesOutWhilePollsStayShort) {
  HttpClient::Options quick;
  quick.timeoutMs = 300;
  Polled p = PollUntilDone(HttpClient::Instance().Get(server.Url("/stall"), quick));
  EXPECT_TRUE(p.result.networkError);
  // With 1 ms or more of sleep per poll, 300 ms allow at most about 300 polls; a bound of 10
  // leaves room for coarse sleeps.
  EXPECT_GT(p.polls, 10) << "the wait was spread over many polls";
  std::printf("stall: %d polls, longest %.2f ms\n", p.polls, p.longestPollMs);
  EXPECT_EQ(HttpClient::Options{}.timeoutMs, 10000);
}

TEST_F(HttpClientTest, CancelledRequestLeavesNothingBehind) {
  auto id = HttpClient::Instance().Get(server.Url("/stall"));
  // One poll gives the transfer a chance to start, so that Cancel meets a request in progress.
  HttpClient::Instance().Poll();
  HttpClient::Instance().Cancel(id);
  EXPECT_EQ(HttpClient::Instance().PendingCount(), 0u);
  // A cancelled id is unknown rather than done, and Take answers it with a network error.
  EXPECT_FALSE(HttpClient::Instance().IsDone(id));
  EXPECT_TRUE(HttpClient::Instance().Take(id).networkError);
}

TEST(HttpClientAddress, PlainHttpOnlyForLoopback) {
  // The whole 127.x.x.x block counts as loopback, but 127.0.0.1.example.com is an ordinary host
  // name, which a comparison of the first characters would let through. Other schemes are refused
  // even for loopback.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {{"https://ads.example.com/adb?d=x", true},
               {"http://127.0.0.1:8080/adb", true},
               {"http://127.1.2.3/", true},
               {"http://localhost:1/", true},
               {"http://[::1]:99/", true},
               {"http://ads.example.com/adb", false},
               {"http://10.0.0.1/", false},
               {"http://127.0.0.1.example.com/", false},
               {"http://localhost.example.com/", false},
               {"file:///etc/passwd", false},
               {"ftp://127.0.0.1/", false},
               {"gopher://127.0.0.1/", false},
               {"not a url", false},
               {"", false}};
  for (const auto& c : cases) {
    std::string why;
    // Allowed addresses are only checked here, never fetched, so nothing is sent to them.
    EXPECT_EQ(HttpClient::AddressAllowed(c.url, &why), c.allowed) << c.url;
    EXPECT_EQ(why.empty(), c.allowed) << c.url;
    if (!c.allowed) {
      // Refused before any traffic: done at once, as a network error.
      auto id = HttpClient::Instance().Get(c.url);
      EXPECT_TRUE(HttpClient::Instance().IsDone(id)) << c.url;
      EXPECT_TRUE(HttpClient::Instance().Take(id).networkError) << c.url;
    }
  }
}

}  // namespace
}  // namespace jk
