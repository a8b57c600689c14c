/*
 * Sends WebRequests to small servers on the same machine and checks the result, text and error
 * they end with. Complete drives a request as its users do: Send once, then poll IsDone until it
 * is true, and only then read the outcome. The servers record what reached them, so the tests can
 * also check what was sent or that nothing was.
 */
#include "host/web/web_request.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/host/loopback_server.h"

namespace {

using namespace std::chrono_literals;

// Returns how often the request was asked.
int Complete(WebRequest& request) {
  request.Send();
  int polls = 1;
  for (; !request.IsDone(); ++polls) std::this_thread::sleep_for(2ms);
  return polls;
}

TEST(WebRequest, PostsHeadersAndBodyAndReadsTheAnswer) {
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  LoopbackServer server({.body = std::string("a\0b", 3)});
  WebRequest request("POST", server.Url() + "/things?x=1");
  request.SetHeader("token", "old");
  // Header names match without regard to case, so this replaces the first value.
  request.SetHeader("Token", "new");
  request.SetForm({{"a b", "c&d"}, {"e", ""}});
  Complete(request);

  EXPECT_EQ(request.Result(), WebResult::Success);
  EXPECT_EQ(request.Text(), std::string("a\0b", 3));
  const auto seen = server.Requests().at(0);
  EXPECT_EQ(seen.target, "/things?x=1");
  EXPECT_EQ(seen.headers.at("token"), "new");
  EXPECT_EQ(seen.body, "a%20b=c%26d&e=");
  // A request is good for one Send.
  EXPECT_THROW(request.Send(), std::logic_error);
  // A line break in a value would start a header of its own.
  EXPECT_THROW(request.SetHeader("a", "b\r\nc: d"), std::invalid_argument);
}

TEST(WebRequest, TellsTheKindsOfFailureApart) {
  LoopbackServer failing({.body = "sorry", .status = 500});
  LoopbackServer garbled({.body = "not gzip at all", .headers = {{"Content-Encoding", "gzip"}}});
  const std::pair<std::string, WebResult> cases[] = {
      {failing.Url(), WebResult::ProtocolError},
      {garbled.Url(), WebResult::DataProcessingError},
      {LoopbackServer::RefusingUrl(), WebResult::ConnectionError},
      {"file:///etc/hostname", WebResult::ConnectionError},
      {"", WebResult::ConnectionError},
  };
  for (const auto& [url, result] : cases) {
    WebRequest request("GET", url);
    Complete(request);
    EXPECT_EQ(request.Result(), result) << url;
    EXPECT_NE(request.Error(), "") << url;
    // An answer with an error status keeps its body; the other failures leave the text empty.
    EXPECT_EQ(request.Text(), url == failing.Url() ? "sorry" : "");
  }
}

TEST(WebRequest, ASilentServerTimesOutWithoutBlocking) {
  LoopbackServer server({.body = "", .isSilent = true});
  WebRequest request("GET", server.Url());
  request.SetTimeout(1);
  // With 2 ms between polls, a timeout of one second leaves room for hundreds; a Send that blocked
  // until the timeout would leave about one.
  EXPECT_GT(Complete(request), 5);
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Request timeout");
}

TEST(WebRequest, FollowsRedirectsOnlyWithoutHeaders) {
  LoopbackServer target({.body = "here"});
  LoopbackServer mover({.body = "", .status = 302, .headers = {{"Location", target.Url()}}});
  WebRequest signedRequest("GET", mover.Url());
  signedRequest.SetHeader("token", "secret");
  Complete(signedRequest);
  // The 302 itself becomes the outcome, and the token does not reach the second server.
  EXPECT_EQ(signedRequest.Result(), WebResult::ProtocolError);
  EXPECT_TRUE(target.Requests().empty());

  WebRequest plain("GET", mover.Url());
  Complete(plain);
  EXPECT_EQ(plain.Text(), "here");
}

}  // namespace
