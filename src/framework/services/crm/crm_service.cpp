/*
 * Asks the backend for A/B tests, keeps those the user has joined and reports them to analytics. A
 * sync runs from SyncUsersAbtests through RunSync to the request, then OnSyncSuccess checks the
 * reply, registers what is new and stores the tests. The map of participations is the shared
 * state: OnInit loads it, Register and ForceAbtest change it, and the analytics payload reads it.
 * OnInit has to come before a sync, which would otherwise store a map without the saved tests.
 */
#include "framework/services/crm/crm_service.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/json.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/backend/backend_settings.h"
#include "framework/services/user/user_service.h"
#include "framework/utils/dbg.h"
#include "host/host.h"
#include "host/log.h"
#include "host/web/network.h"

namespace {

// The second half lets callers dereference Abtest once this is true.
bool IsNews(const ParticipantAbtest& participation) { return participation.IsRegisteredNow && participation.Abtest; }

// The whole reply is checked before any of it is taken, so that a bad one changes nothing.
void CheckReply(const ListAbtestsByParticipantRes& reply) {
  if (!reply.ParticipantAbtests) throw std::runtime_error("The reply lists no participations.");
  for (const ParticipantAbtest& participation : *reply.ParticipantAbtests) {
    // Just a joined test needs a key, because Register files it in the map under that key.
    const bool isJoining = IsNews(participation) && participation.ParticipantStatus == ParticipantStatus::Joined;
    if (isJoining && !participation.Abtest->Key) throw std::runtime_error("The reply joins a test without a key.");
  }
}

}  // namespace

CrmService::CrmService(ICorePersistenceService& corePersistence, IUserService* userService,
                       IAnalyticsService& analyticsService)
    : corePersistence(corePersistence),
      userService(userService),
      analyticsService(analyticsService),
      httpClient(std::make_shared<JsonSerializationOption>()) {
  // Without settings the base URL stays empty, and SyncUsersAbtests then fails as if there were no
  // network.
  if (const BackendSettings* settings = BackendSettings::Instance()) {
    baseUrl = settings->baseUrl;
    secretKey = settings->crmKey;
  }
}

void CrmService::OnInit() {
  participantAbtests = corePersistence.Get(CRM_PERSISTENCE, Tests{});
  // Comes after the load, because it does nothing while no test is held. Saved tests are thus in
  // the payload before any sync.
  AddEventToPayload();
  userDataPayload["is_new_install"] = userService ? Value(userService->IsNewInstall()) : Value();
  userDataPayload["app_version"] = Application::Version();
  Status = ServiceStatus::INITIALIZED;
}

void CrmService::ListAbtests(std::function<void(const ListAbtestsRes&)> onSuccess, SyncFailureCallBack onFailure,
                             std::optional<AbtestStatus> minStatus, std::optional<AbtestStatus> maxStatus,
                             OptionalText bundleId, int pageSize, int pageNumber) {
  std::string url = fmt::format("{}{}?filters.bundle_id={}&page_size={}&page_number={}", baseUrl, LIST_ABTESTS_ENDPOINT,
                                UrlEscape(bundleId.value_or(Application::Identifier())), pageSize, pageNumber);
  // The status goes in by name, so a minimum of Started adds "&min_status=Started".
  if (minStatus) url += "&min_status=" + EnumName(*minStatus);
  if (maxStatus) url += "&max_status=" + EnumName(*maxStatus);
  RunList(url, std::move(onSuccess), std::move(onFailure)).Start(Lifetime::Of(this));
}

// The parameters are taken by value because the routine goes on after ListAbtests has returned,
// when references to its arguments would dangle.
Routine CrmService::RunList(std::string url, std::function<void(const ListAbtestsRes&)> onSuccess,
                            SyncFailureCallBack onFailure) {
  ListAbtestsRes reply;
  try {
    const std::optional<AuthHeaders> headers = ZarnBackendAuthService::GetAuthHeaders(secretKey);
    co_await httpClient.Get(reply, url, headers, Defaults::DefaultTimeoutInSec);
  } catch (const std::exception& error) {
    // The error lives only as long as this handler, so a callback that needs it later must copy
    // what it wants.
    onFailure(error);
    co_return;
  }
  Log::Info("Success: " + reply.msg.value_or(""));
  // Stands outside the try, so that an exception thrown by onSuccess does not call onFailure as
  // well.
  onSuccess(reply);
}

void CrmService::SyncUsersAbtests(SyncSuccessCallback onSuccess, SyncFailureCallBack onFailure, UserData userData,
                                  OptionalText userId) {
  if (baseUrl.empty() || !Network::IsReachable()) {
    const std::runtime_error error("Network is not reachable");
    Dbg::LogErrorAsync(error.what());
    onFailure(error);
    SendAbtestFailEvent("network_is_not_reachable");
    return;
  }
  RunSync(std::move(onSuccess), std::move(onFailure), std::move(userData), std::move(userId)).Start(Lifetime::Of(this));
}

Routine CrmService::RunSync(SyncSuccessCallback onSuccess, SyncFailureCallBack onFailure, UserData userData,
                            OptionalText userId) {
  ListAbtestsByParticipantRes reply;
  try {
    co_await ListAbtestsByParticipant(reply, userData, userId);
    // Inside the try, so that a reply refused by CheckReply ends in the failure path below.
    OnSyncSuccess(reply);
  } catch (const BackendException& error) {
    if (error.Code() == ErrorCodes::RequestConnectionTimeout().Code()) OnSyncFailure();
    SendAbtestFailEvent(fmt::format("Msg: {}, Detail: {}", error.Msg().value_or(""), error.Detail().value_or("")));
    onFailure(error);
    co_return;
  } catch (const std::exception& error) {
    SendAbtestFailEvent(error.what());
    onFailure(error);
    co_return;
  }
  onSuccess(reply);  // Outside the guard: its own error is no failure of the sync.
}

// The reply is a reference into RunSync's frame, which stays alive because RunSync awaits this
// routine.
Routine CrmService::ListAbtestsByParticipant(ListAbtestsByParticipantRes& reply, UserData userData,
                                             OptionalText userId) {
  const std::optional<AuthHeaders> headers = ZarnBackendAuthService::GetAuthHeaders(secretKey);
  // A map is made when the caller gave none, as the insert below writes through the pointer.
  if (!userData) userData = MakeMap<std::string, Value>();
  // An id from the caller wins. With neither an id nor a user service, the body carries an absent
  // user id.
  if (!userId && userService) userId = userService->GetUserId();
  userData->insert(userDataPayload.begin(), userDataPayload.end());

  const Value body = OrderedMap<std::string, Value>{
      {"bundle_id", Application::Identifier()}, {"user_id", userId}, {"user_data", userData}};
  const std::string url = baseUrl + LIST_ABTESTS_BY_PARTICIPANT_ENDPOINT;
  co_await httpClient.Post(reply, url, body, headers, Defaults::DefaultTimeoutInSec);
  Log::Info("Success: " + reply.msg.value_or(""));
}

void CrmService::OnSyncSuccess(const ListAbtestsByParticipantRes& taskResult) {
  Dbg::Log("Abtest Success");
  CheckReply(taskResult);
  for (const ParticipantAbtest& participation : *taskResult.ParticipantAbtests) {
    if (IsNews(participation)) Register(participation);
  }
  // Written once after the loop, even if the reply brought nothing new.
  corePersistence.Set(CRM_PERSISTENCE, participantAbtests);
}

// A held-out user gives an event but no entry in the map. The statuses ConditionNotSatisfied and
// MissingData give neither.
void CrmService::Register(const ParticipantAbtest& participation) {
  const std::string key = participation.Abtest->Key.value_or("");
  const std::string variantKey = participation.VariantKey().value_or("");

  if (participation.ParticipantStatus == ParticipantStatus::NotJoined) {
    Dbg::Log("Hold out Abtests Key:{}", LogColor::DEEP_PINK, key);
    SendAbtestStatusEvent("hold_out", key, "");
    return;
  }
  if (participation.ParticipantStatus != ParticipantStatus::Joined) return;
  // A held test keeps its first variant: if "t1" is held with "a" and a reply joins it with "b",
  // "a" stays and no event is sent.
  if (HasAbtest(key)) {
    Dbg::Log("Abtest is already registered Key:{} Variant Key: {}", LogColor::DEEP_PINK, key, variantKey);
    return;
  }

  Dbg::Log("Registered Abtest Key:{}  Variant Key: {}", LogColor::DEEP_PINK, key, variantKey);
  // Must precede AddEventToPayload, which skips an empty map; the first test joined is what adds
  // the payload.
  participantAbtests.emplace(key, participation);
  SendAbtestStatusEvent("in_test", key, variantKey);
  AddEventToPayload();
}

void CrmService::OnSyncFailure() { Dbg::Log("Abtest Check Timeout", LogColor::RED); }

void CrmService::SendAbtestStatusEvent(const std::string& status, const std::string& crmTestKey,
                                       const std::string& crmTestVariantKey) {
  EventData data{{"status", status}, {"test_key", crmTestKey}};
  if (!crmTestVariantKey.empty()) data["variant_key"] = crmTestVariantKey;
  analyticsService.TrackCustomEvent(CRM_ENTER_EVENT, data, AnalyticsEventType::Framework);
}

void CrmService::SendAbtestFailEvent(const std::string& status) {
  analyticsService.TrackCustomEvent(CRM_FAIL_EVENT, {{"status", status}}, AnalyticsEventType::Framework);
}

void CrmService::AddEventToPayload() {
  // Passes a function rather than finished text, so that tests joined later show up when it is
  // next called. It captures this, so the service must outlive its use.
  if (HasAbtest()) analyticsService.AddToAppPayload(CRM_PAYLOAD_EVENT, [this] { return GetAbtestPayload(); });
}

// Numbers the tests from 1 in map order. Tests "t1" with variant "a" and "t2" with "b" give test_1
// "t1", variant_1 "a", test_2 "t2" and variant_2 "b".
std::string CrmService::GetAbtestPayload() const {
  OrderedMap<std::string, std::string> members;
  int number = 0;
  for (const auto& [key, participation] : participantAbtests) {
    ++number;
    members[fmt::format("test_{}", number)] = key;
    members[fmt::format("variant_{}", number)] = participation.VariantKey().value_or("");
  }
  return ToJson(members);
}

// For a test already held, just the key of its variant changes and the rest of the record stays. A
// test forced in this way counts as held, so a later reply cannot join it anew. No analytics event
// is sent.
void CrmService::ForceAbtest(const std::string& abtestKey, const std::string& crmTestVariantKey) {
  if (!HasAbtest(abtestKey)) participantAbtests[abtestKey].Abtest.emplace().Key = abtestKey;
  std::optional<Variant>& variant = participantAbtests.at(abtestKey).Variant;
  if (!variant) variant.emplace();
  variant->Key = crmTestVariantKey;
}

bool CrmService::IsInThisVariant(const std::string& abTestKey, const std::string& variantKey) const {
  const ParticipantAbtest* held = FindValue(participantAbtests, abTestKey);
  // An absent variant key equals no text, so a test held without a variant gives false.
  return held && held->VariantKey() == variantKey;
}
