/*
 * Runs the HTTP client against a local HTTPS server that the tests script to answer, redirect,
 * stall or send without end. A test arranges the paths, calls Get and then polls, because an
 * accepted request makes no progress between polls. The server has to exist before the client,
 * whose limits name the server's authority file. Good transfers are checked by status, text and
 * what the server was asked for. Misbehaving servers go through one parameterized test, which
 * expects an error, an empty body and no transfer left running.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "tests/support/https/HttpsTestServer.h"

namespace vornix {
namespace {

using test::HttpsAnswer;
using test::HttpsTestServer;

// Limits small enough that every misbehaving server is given up on within a second.
HttpLimits TestLimits(const HttpsTestServer& server) {
  HttpLimits limits;
  limits.connectTimeoutMs = 800;
  limits.totalTimeoutMs = 1500;
  // The case with an announced body of 5000 bytes relies on this being smaller.
  limits.maxBodyBytes = 4096;
  // Without this file the client has no reason to trust the test server's certificate, and even
  // the plain fetches would fail.
  limits.caFile = server.CaFile().string();
  return limits;
}

// Polls the way the game's frames do until the request is done; the count of polls
// is the count of frames that went on while it ran.
int PollUntilDone(CurlHttpClient& client, const HttpRequest& request) {
  int polls = 0;
  // With a sleep of at least 1 ms per round the cap comes after 20 seconds or more, well past the
  // 1.5 second total limit. A request that hangs therefore ends as a failed expectation rather
  // than a stuck test. A request already done on entry gives 0.
  while (!request.IsDone() && polls < 20000) {
    client.Poll();
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return polls;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client, which needs its authority file on construction, and so also
  // destroyed after it.
  HttpsTestServer server;
  CurlHttpClient client{TestLimits(server)};
  std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
};

TEST_F(CurlHttpClientTest, FetchesATextOverHttpsTrustingTheExtraAuthority) {
  server.Answer("/cross/", "https://x/p.png|https://y");
  auto request = client.Get(Url("/cross/?title=vornix&lang=en"));
  EXPECT_FALSE(request->IsDone());  // nothing happens before the first poll
  PollUntilDone(client, *request);
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->BodyText(), "https://x/p.png|https://y");
  // The answer is registered for the path alone, but the query still reaches the server unchanged.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/cross/?title=vornix&lang=en"});
  EXPECT_TRUE(client.CaFileError().empty());
  // The count falls once the transfer is over, although the test still holds the request.
  EXPECT_EQ(client.Running(), 0u);
}

TEST_F(CurlHttpClientTest, RefusesAServerItsAuthoritiesDoNotVouchFor) {
  // Gives just the two timeouts and no authority file, so the server's certificate cannot be
  // verified and no body may come through.
  CurlHttpClient strict(HttpLimits{800, 1500});
  server.Answer("/cross/", "body");
  auto request = strict.Get(Url("/cross/"));
  PollUntilDone(strict, *request);
  EXPECT_FALSE(request->Succeeded());
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(CurlHttpClientTest, AnUnusableAuthorityFileIsReportedAndTrustsNothingMore) {
  const auto notPem = server.CaFile().parent_path() / "not-pem.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // client reads it.
  std::ofstream(notPem) << "hello";
  server.Answer("/x", "body");
  // One file does not exist, the other exists but holds no certificate. Both have to be reported.
  for (const std::string& file : {std::string("/nonexistent/ca.pem"), notPem.string()}) {
    HttpLimits limits = TestLimits(server);
    limits.caFile = file;
    CurlHttpClient other(limits);
    auto request = other.Get(Url("/x"));
    PollUntilDone(other, *request);
    // Construction itself goes through; the problem is kept in CaFileError, and the request then
    // fails because the server's authority was not added.
    EXPECT_FALSE(other.CaFileError().empty()) << file;
    EXPECT_FALSE(request->Succeeded()) << file;
  }
}

TEST_F(CurlHttpClientTest, FollowsUpToThreeHttpsRedirects) {
  // Three hops, /a to /b to /c to /d, are exactly the number allowed. The FourRedirects case adds
  // one more and has to fail.
  server.Redirect("/a", Url("/b"));
  server.Redirect("/b", Url("/c"));
  server.Redirect("/c", Url("/d"));
  server.Answer("/d", "end");
  auto request = client.Get(Url("/a"));
  PollUntilDone(client, *request);
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->BodyText(), "end");
}

// One misbehaving server. The name becomes part of the test's name, so it has to be letters,
// digits or underscores.
struct Refusal {
  const char* name;
  // Runs inside the test, once the server is up, because several cases need its address to build
  // their redirects.
  std::function<void(HttpsTestServer&)> arrange;
  const char* path;
  bool takesFrames;  // the server keeps the client waiting
};

class RefusedTest : public CurlHttpClientTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedTest, FailsWithoutABodyWhileTheFramesGoOn) {
  GetParam().arrange(server);
  auto request = client.Get(Url(GetParam().path));
  const int frames = PollUntilDone(client, *request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_TRUE(request->Body().empty());
  EXPECT_FALSE(request->Error().empty());
  if (GetParam().takesFrames) {
    // More than five polls returned while the request was still open, so waiting on the server
    // does not block a frame.
    EXPECT_GT(frames, 5);
  }
  EXPECT_EQ(client.Running(), 0u);
}

// A free function, because the lambdas in the table capture nothing and cannot reach the fixture's
// Url.
std::string Base(const HttpsTestServer& s) {
  return s.BaseUrl();
}

INSTANTIATE_TEST_SUITE_P(
    HostileServers, RefusedTest,
    ::testing::Values(
        Refusal{"NotFound", [](HttpsTestServer&) {}, "/missing", false},
        Refusal{"BodyThatNeverEnds",
                [](HttpsTestServer& s) {
                  s.Answer("/x", HttpsAnswer{200, "", {}, true});
                },
                "/x", false},
        Refusal{"BodyThatTricklesForever",
                [](HttpsTestServer& s) {
                  s.Answer("/x", HttpsAnswer{200, "", {}, true, 50, "x"});
                },
                "/x", true},
        Refusal{"BodyOverTheLimitAnnounced",
                [](HttpsTestServer& s) { s.Answer("/x", std::string(5000, 'a')); }, "/x", false},
        Refusal{"RedirectToHttp",
                [](HttpsTestServer& s) {
                  s.Redirect("/x", "http://127.0.0.1:" + Base(s).substr(Base(s).rfind(':') + 1) + "/y");
                  // The target has an answer of its own, so a failure cannot be put down to a
                  // missing page.
                  s.Answer("/y", "plain");
                },
                "/x", false},
        Refusal{"RedirectToAFile", [](HttpsTestServer& s) { s.Redirect("/x", "file:///etc/passwd"); }, "/x",
                false},
        Refusal{"RedirectLoop", [](HttpsTestServer& s) { s.Redirect("/x", Base(s) + "/x"); }, "/x", false},
        Refusal{"FourRedirects",
                [](HttpsTestServer& s) {
                  s.Redirect("/x", Base(s) + "/a");
                  s.Redirect("/a", Base(s) + "/b");
                  s.Redirect("/b", Base(s) + "/c");
                  s.Redirect("/c", Base(s) + "/d");
                  // The last page would succeed if it were reached, so it is the fourth hop that
                  // makes the request fail.
                  s.Answer("/d", "too far");
                },
                "/x", false},
        Refusal{"AcceptsAndNeverAnswers", [](HttpsTestServer& s) { s.SetSilent(true); }, "/x", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurlHttpClientTest, FetchesOnlyHttpsAddresses) {
  for (const std::string& url : {std::string("http://127.0.0.1/"), std::string("file:///etc/passwd"),
                                 std::string("ftp://127.0.0.1/x"), std::string("")}) {
    // There is no poll in this loop: the request has to be finished when Get returns.
    auto request = client.Get(url);
    EXPECT_TRUE(request->IsDone()) << url;  // refused at once, nothing is sent
    EXPECT_FALSE(request->Succeeded()) << url;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CurlHttpClientTest, ABodyRefusedWhileItArrivesEndsTheTransfer) {
  server.Answer("/x", HttpsAnswer{200, "not a picture", {}, true});
  int calls = 0;
  HttpGetOptions options;
  // This is 1,048,576 bytes against the fixture's 4096, which leaves room for the callback below
  // to be what ends the transfer.
  options.maxBytes = 1 << 20;
  options.acceptSoFar = [&](std::span<const std::uint8_t> soFar) {
    ++calls;
    // Up to 99 bytes are accepted and 100 or more refused. The 13 bytes of the answer's text alone
    // would pass.
    return soFar.size() < 100;
  };
  auto request = client.Get(Url("/x"), options);
  PollUntilDone(client, *request);
  EXPECT_FALSE(request->Succeeded());
  EXPECT_GE(calls, 1);
  EXPECT_LT(calls, 50);  // it stopped soon after the refusal, not at the size limit
}

TEST_F(CurlHttpClientTest, DroppingARequestCancelsIt) {
  server.Answer("/x", HttpsAnswer{200, "", {}, true, 20});
  auto request = client.Get(Url("/x"));
  // A fixed number of polls, since this answer has no end to wait for.
  for (int i = 0; i < 50; ++i) client.Poll();
  // This was the test's handle on the request. The poll that follows gives the client its chance
  // to drop the transfer before the count is read.
  request.reset();
  client.Poll();
  EXPECT_EQ(client.Running(), 0u);
}

}  // namespace
}  // namespace vornix
