#include <thread>

#include "base/hashes.h"
#include "framework/services/backend/backend_country.h"
#include "framework/services/crm/crm_service.h"
#include "framework/services/services_fixture.h"
#include "host/time.h"
#include "host/web/network.h"
#include "support/host/loopback_server.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr const char* kKey = "nineteen-letter-key";

std::string Participation(const std::string& key, const std::string& status, bool isNow = true) {
  return fmt::format(R"({{"abtest":{{"key":{},"status":1,"data":{{"a":[1]}},"create_time":"2024-01-02T03:04:05Z"}},)"
                     R"("variant":{{"key":"vb"}},"is_registered_now":{},"participant_status":{}}})",
                     key, isNow, status);
}

std::string Participations(const std::vector<std::string>& items) {
  return fmt::format(R"({{"ret_code":"0","msg":"fine","participant_abtests":[{}]}})", fmt::join(items, ","));
}

class CrmTest : public ServicesFixture {
 protected:
  void Connect(const std::string& url) {
    WriteAsset("ZarnBackendSettings.json", fmt::format(R"({{"base_url":"{}","crm_key":"{}"}})", url, kKey));
    SaveAndRestart();
    Network::OverrideReachability(Reachability::LocalNetwork);
    user->OnInit();
    analytics->OnInit();
    crm = &MakeService<CrmService>(*persistence, user, *analytics);
    crm->OnInit();
  }

  // The server runs on real time, so the frames must take some.
  void RunUntilAnswered() {
    for (int frame = 0; frame < 20'000 && outcomes.empty(); ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RunFrames();
    }
    RunFrames(3);
  }

  std::vector<std::string> Sync(ICrmService::UserData userData = {}) {
    crm->SyncUsersAbtests([this](const auto&) { outcomes.push_back("success"); },
                          [this](const std::exception& error) { outcomes.push_back(error.what()); }, userData);
    RunUntilAnswered();
    return std::exchange(outcomes, {});
  }

  std::string Payload() { return analytics->GetAppPayload().at("crm_payload")().ToText(); }

  CrmService* crm = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(CrmTest, ASignedSyncJoinsTestsAndKeepsThem) {
  const std::string reply =
      Participations({Participation(R"("z\"1")", "2"), Participation(R"("out")", R"("NotJoined")"),
                      Participation(R"("old")", "2", false), Participation(R"("lacking")", "3"),
                      Participation(R"("a")", R"("Joined")")});
  LoopbackServer server([&](LoopbackServer::Request request) -> LoopbackServer::Reply {
    const std::string secret = fmt::format("{}_{}_{}", kKey, request.headers["timestamp"], request.headers["nonce"]);
    return {reply, BcryptVerify(secret, request.headers["token"]) ? 200 : 401};
  });
  Connect(server.Url());
  EXPECT_FALSE(analytics->GetAppPayload().contains("crm_payload"));
  const std::string sentAt = std::to_string(Time::UtcNow().ToUnixMilliseconds());
  EXPECT_THAT(Sync(MakeMap<std::string, Value>({{"app_version", "mine"}})), ElementsAre("success"));

  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.target, "/crm/abtests/participant");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_EQ(request.headers.at("timestamp"), sentAt);
  EXPECT_THAT(request.headers.at("nonce"), MatchesRegex("[a-zA-Z]{32}"));
  EXPECT_THAT(request.headers.at("token"), StartsWith("$2a$10$"));
  EXPECT_EQ(
      request.body,
      fmt::format(R"({{"bundle_id":"{}","user_id":"{}","user_data":{{"app_version":"mine","is_new_install":true}}}})",
                  Application::Identifier(), user->GetUserId()));
  EXPECT_FALSE(WasLogged(kKey));

  Connect(server.Url());
  EXPECT_EQ(Payload(), R"({"test_1":"z\"1","variant_1":"vb","test_2":"a","variant_2":"vb"})");
  EXPECT_TRUE(crm->IsInThisVariant("a", "vb"));
  EXPECT_EQ(ToJson(crm->GetTests().at("a").Abtest->Data), R"({"a":[1]})");
  EXPECT_THAT(Sync(), ElementsAre("success"));

  std::vector<std::string> entered;
  for (const Json& event : SentEvents("crm_test_enter")) {
    entered.push_back(event.value("status", "") + " " + event.value("test_key", "") + " " +
                      event.value("variant_key", "-"));
  }
  EXPECT_THAT(entered, ElementsAre("in_test z\"1 vb", "hold_out out -", "in_test a vb", "hold_out out -"));

  crm->ForceAbtest("a", "other");
  crm->ForceAbtest("new", "v");
  EXPECT_THAT(Payload(), HasSubstr(R"("variant_2":"other","test_3":"new","variant_3":"v")"));
}

TEST_F(CrmTest, EveryBadReplyFailsOnceAndChangesNothing) {
  const std::string joined = Participation(R"("a")", "2");
  const std::pair<LoopbackServer::Reply, std::string> cases[] = {
      {{Participations({joined}), 500}, "Code: 50002, Msg: Couldn't send request., Detail: HTTP status 500"},
      {{R"({"ret_code":"0012","msg":"bad"})"}, "Code: 0012, Msg: bad"},
      {{R"({"msg":"bad"})"}, "Code: , Msg: bad"},
      {{"<html>"}, "Code: 11500, Msg: , Detail: .+"},
      {{Participations({joined}).substr(0, 90)}, "Code: 11500, .+"},
      {{R"({"ret_code":"0","participant_abtests":7})"}, "Code: 11500, .+"},
      {{""}, "The reply is empty."},
      {{"null"}, "The reply is empty."},
      {{R"({"ret_code":"0"})"}, "The reply lists no participations."},
      {{Participations({joined, Participation("null", "2")})}, "The reply joins a test without a key."},
  };
  LoopbackServer server([&, next = size_t{0}](const auto&) mutable { return cases[next++].first; });
  Connect(server.Url());
  for (const auto& [reply, error] : cases) EXPECT_THAT(Sync(), ElementsAre(MatchesRegex(error))) << reply.body;

  EXPECT_FALSE(crm->HasAbtest());
  EXPECT_THAT(persistence->Get("crm_persistence", ICrmService::Tests{}), IsEmpty());
  EXPECT_THAT(SentEvents("crm_test_enter"), IsEmpty());
  ASSERT_EQ(SentEvents("crm_test_fail").size(), std::size(cases));
  EXPECT_EQ(SentEvents("crm_test_fail")[1]["status"], "Msg: bad, Detail: ");
}

TEST_F(CrmTest, WithoutAnAddressOrANetworkNothingIsSent) {
  Connect("");
  EXPECT_THAT(Sync(), ElementsAre("Network is not reachable"));
  EXPECT_EQ(SentEvents("crm_test_fail").at(0)["status"], "network_is_not_reachable");

  Connect(LoopbackServer::RefusingUrl());
  EXPECT_THAT(Sync(), ElementsAre(StartsWith("Code: 50001")));
  Network::OverrideReachability(Reachability::NotReachable);
  EXPECT_THAT(Sync(), ElementsAre("Network is not reachable"));
}

TEST_F(CrmTest, AnErrorInTheSuccessCallbackIsNoFailure) {
  LoopbackServer server({Participations({})});
  Connect(server.Url());
  crm->SyncUsersAbtests([this](const auto&) { throw std::runtime_error(outcomes.emplace_back("thrown")); },
                        [this](const auto&) { outcomes.push_back("failure"); });
  RunUntilAnswered();
  EXPECT_THAT(outcomes, ElementsAre("thrown"));
  EXPECT_THAT(TakeLog(LogType::Exception), ElementsAre("thrown"));
}

TEST_F(CrmTest, AReplyToAServiceThatIsGoneIsDropped) {
  LoopbackServer server({Participations({})});
  Connect(server.Url());
  // The reply waits until the service is gone: on loopback it could otherwise come back within the call.
  server.Hold();
  auto shortLived = std::make_unique<CrmService>(*persistence, nullptr, *analytics);
  shortLived->SyncUsersAbtests([](const auto&) { ADD_FAILURE(); }, [](const auto&) { ADD_FAILURE(); });
  for (int frame = 0; frame < 20'000 && server.Requests().empty(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RunFrames();
  }
  ASSERT_EQ(server.Requests().size(), 1u);

  shortLived.reset();
  server.Release();
  EXPECT_THAT(Sync(), ElementsAre("success"));
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(CrmTest, ListsTestsWithAPlainGet) {
  LoopbackServer server({R"({"ret_code":"0","abtests":[{"key":"a","fields":[{"key":"f","type":"Version"}]}]})"});
  Connect(server.Url());
  crm->ListAbtests(
      [this](const ListAbtestsRes& reply) { outcomes.push_back(reply.Abtests->at(0).Fields->at(0).ToString()); },
      [](const auto&) { ADD_FAILURE(); }, AbtestStatus::Started, {}, "a&b", 5);
  RunUntilAnswered();

  EXPECT_THAT(outcomes, ElementsAre(StartsWith("Id: , AppId: , Name: , Key: f, Type: Version, CreateTime: ")));
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.target, "/crm/abtests?filters.bundle_id=a%26b&page_size=5&page_number=1&min_status=Started");
  EXPECT_FALSE(request.headers.contains("content-type"));
}

Routine GetSilently(std::string url, std::vector<std::string>& outcomes) {
  BaseResponse reply;
  const HttpClient client(std::make_shared<JsonSerializationOption>());
  try {
    co_await client.Get(reply, url, std::nullopt, 1, true);
  } catch (const BackendException& error) {
    outcomes.push_back(error.ToString());
  }
}

TEST_F(CrmTest, ASilentServerTimesOutWhileTheFramesRun) {
  LoopbackServer server({.body = "", .isSilent = true});
  lifecycle->AttachRoutine(GetSilently(server.Url(), outcomes));
  RunUntilAnswered();
  EXPECT_THAT(outcomes, ElementsAre("Code: 50003, Msg: Couldn't send request. Timeout., Detail: Request timeout"));
  EXPECT_GT(Time::FrameCount(), 10);
  EXPECT_THAT(TakeLog(LogType::Error), IsEmpty());
}

TEST(BackendException, IgnoreErrorsSkipsOnlyTheFailingMember) {
  BackendException error;
  BackendException::IgnoreErrors::Read(R"({"code":"1","msg":[],"detail":""})", TypeOf<BackendException>(), &error);
  EXPECT_STREQ(error.what(), "Code: 1, Msg: , Detail: ");
  EXPECT_EQ(BackendException::IgnoreErrors::Write(TypeOf<BackendException>(), &error),
            R"({"code":"1","msg":null,"detail":""})");
}

using BackendCountryTest = HostTest;

TEST_F(BackendCountryTest, TheTableHoldsEachCodeOnce) {
  using Entities::Country;
  EXPECT_EQ(Country::Countries().size(), 198u);
  EXPECT_EQ(&Country::Countries().front().second, &Country::WorldWide());
  EXPECT_EQ(ToJson(Country::Japan()), R"({"name":"Japan","localized_name":"日本","code":"JP"})");
  EXPECT_THROW(Country("Britain", "Britain", "GB"), std::invalid_argument);
}

}  // namespace
