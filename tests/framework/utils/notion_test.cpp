/*
 * Drives the Notion client against a loopback server that gives prepared answers. A test writes
 * the server's address into the settings asset, creates the client and starts a request as a
 * routine bound to the owner's lifetime. It then runs frames until the callback has counted up.
 * What the server recorded, what was decoded and what was logged are compared afterwards.
 */
#include "framework/utils/notion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/host/host_test.h"
#include "support/host/loopback_server.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The record type that the typed queries decode into. Describe ties each JSON key to a member, so
// the names given there must match the property names in the answers exactly.
struct Columns {
  Notion::TitleProperty Name;
  Notion::NumberProperty Depth;
  Notion::CheckboxProperty Done;
  Notion::SelectProperty Ore;
  static void Describe(Description<Columns>& d) {
    d.Field("Name", &Columns::Name);
    d.Field("Depth", &Columns::Depth);
    d.Field("Done", &Columns::Done);
    d.Field("Ore", &Columns::Ore);
  }
};

class NotionTest : public HostTest {
 protected:
  void PointAt(const LoopbackServer& server) {
    // The raw string is closed and reopened around the address. The slash added after it must not
    // show up twice in the request's target, which is expected to start with a single one.
    WriteAsset("ZarnNotionSettings.json", R"({"apiBaseAddress": ")" + server.Url() + R"(/"})");
  }
  // The server runs on real time, so the frames must take some.
  void RunUntil(const int& calls) {
    // calls is a reference, so the loop sees the callback's change. The limit of 20'000 frames of
    // at least 1 ms each keeps a lost answer from hanging the test, which then fails on its count.
    for (int frame = 0; frame < 20'000 && calls == 0; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RunFrames();
    }
    // A few more frames give a wrong second callback the chance to show up in the count.
    RunFrames(3);
  }

  // Requests are started with this object's lifetime, so it lives in the fixture and lasts for the
  // whole test.
  Tracked owner;
};

TEST_F(NotionTest, QueryingADatabasePostsWithTheThreeHeadersAndNoBody) {
  LoopbackServer server({R"({"results": []})"});
  PointAt(server);
  const Notion notion("secret-key");
  int calls = 0;
  std::string answer;
  RoutineHandle running = notion
                              .QueryDatabaseJSON("abc",
                                                 [&](const std::string& text) {
                                                   ++calls;
                                                   answer = text;
                                                 })
                              .Start(Lifetime::Of(&owner));
  RunUntil(calls);

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(answer, R"({"results": []})");
  // An assertion that stops the test, because the next line would otherwise index an empty list.
  ASSERT_EQ(server.Requests().size(), 1u);
  const LoopbackServer::Request request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/v1/databases/abc/query");
  // The server's record is looked up by lower-case header names.
  EXPECT_EQ(request.headers.at("authorization"), "Bearer secret-key");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_EQ(request.headers.at("notion-version"), "2021-05-13");
  EXPECT_EQ(request.body, "");
  // The log line names the method and the address, which makes a request traceable.
  EXPECT_THAT(TakeLog(LogType::Info), testing::Contains(HasSubstr("POST Requesting: " + server.Url())));
}

TEST_F(NotionTest, ReadsTypedRecordsFromTheAnswer) {
  // Both requests run at the same time and may arrive in either order, so the reply is chosen by
  // target and not by turn. Every target other than the user list gets the page.
  LoopbackServer server([](const LoopbackServer::Request& request) -> LoopbackServer::Reply {
    if (request.target == "/v1/users/")
      return {R"({"results": [{"id": "u1", "name": "Ada", "person": {"email": "a@x"}}]})"};
    return {R"({"results": [{"id": "p1", "properties": {
      "Name": {"type": "title", "title": [{"type": "text", "text": {"content": "", "link": "l"}, "plain_text": "x"}]},
      "Depth": {"type": "number", "number": 2.5}, "Done": {"type": "checkbox", "checkbox": true},
      "Ore": {"type": "select", "select": {"id": "o", "name": "Gold", "color": "yellow"}}}}]})"};
  });
  PointAt(server);
  const Notion notion("k");
  int calls = 0;
  Notion::DatabaseQueryResponse<Columns> pages;
  Notion::DatabaseUsers users;
  RoutineHandle query = notion
                            .QueryDatabase<Columns>("db",
                                                    [&](const auto& response) {
                                                      // Copied out, because the checks read it after the
                                                      // callback has returned.
                                                      pages = response;
                                                      ++calls;
                                                    })
                            .Start(Lifetime::Of(&owner));
  RoutineHandle list = notion
                           .GetUsers([&](const Notion::DatabaseUsers& response) {
                             users = response;
                             ++calls;
                           })
                           .Start(Lifetime::Of(&owner));
  // RunUntil stops at the first answer, while this test needs both, so it has its own loop with
  // the same limit.
  for (int frame = 0; frame < 20'000 && calls < 2; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RunFrames();
  }

  ASSERT_EQ(pages.results.size(), 1u);
  const Columns& row = pages.results[0].properties;
  EXPECT_EQ(pages.results[0].id, "p1");
  // The title's content is empty, its link is "l" and its plain text is "x"; the value expected is
  // the link.
  EXPECT_EQ(row.Name.Value(), "l");
  EXPECT_EQ(row.Depth.ToString(), "2.5");
  // A checkbox is written with a capital letter, unlike the JSON literal true.
  EXPECT_EQ(row.Done.ToString(), "True");
  EXPECT_EQ(row.Ore.Value()->name, "Gold");
  ASSERT_EQ(users.results.size(), 1u);
  EXPECT_EQ(users.results[0].person->email, "a@x");
}

TEST_F(NotionTest, AFailedRequestCallsBackOnceAndLogsItsStatusButNotTheKey) {
  // One reply with status 401 serves both the raw and the typed request.
  LoopbackServer server({R"({"object": "error", "status": 401, "code": "unauthorized"})", 401});
  PointAt(server);
  const Notion notion("secret-key");
  int raw = 0;
  int typed = 0;
  std::string body;
  Notion::Database<Columns> database;
  // Filled beforehand so that the check below can tell an empty record passed to the callback from
  // a callback that left the variable alone.
  database.id = "stale";
  RoutineHandle first = notion
                            .GetDatabaseJSON("d",
                                             [&](const std::string& text) {
                                               body = text;
                                               ++raw;
                                             })
                            .Start(Lifetime::Of(&owner));
  RoutineHandle second = notion
                             .GetDatabase<Columns>("d",
                                                   [&](const Notion::Database<Columns>& answer) {
                                                     database = answer;
                                                     ++typed;
                                                   })
                             .Start(Lifetime::Of(&owner));
  // Waits for the sum of both counters; the separate checks below then catch one callback running
  // twice in place of the other.
  for (int frame = 0; frame < 20'000 && raw + typed < 2; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RunFrames();
  }
  RunFrames(3);

  EXPECT_EQ(raw, 1);
  EXPECT_EQ(typed, 1);
  // The raw callback still receives the body of the failed answer.
  EXPECT_THAT(body, HasSubstr("unauthorized"));
  EXPECT_EQ(database.id, "");
  const std::vector<std::string> errors = TakeLog(LogType::Error);
  // One error line for each of the two requests.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("status 401"));
  // The key travels in the authorization header, so no logged line may repeat it.
  for (const LogMessage& line : log) EXPECT_THAT(line.text, testing::Not(HasSubstr("secret-key")));
}

}  // namespace
