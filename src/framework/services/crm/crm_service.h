// The client of the backend's A/B tests. It asks which tests the user takes part in, keeps the joined
// ones across restarts and adds them to every analytics event. They select no game data yet.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "framework/services/crm/abtests.h"
#include "framework/services/service.h"

class IAnalyticsService;
class ICorePersistenceService;
class IUserService;

using SyncSuccessCallback = std::function<void(const ListAbtestsByParticipantRes&)>;
using SyncFailureCallBack = std::function<void(const std::exception&)>;

// Each request ends in exactly one of its two callbacks, possibly before the call returns. It is
// dropped when the service is freed first.
class ICrmService : public virtual IService {
 public:
  using UserData = SharedMap<std::string, Value>;
  using Tests = OrderedMap<std::string, ParticipantAbtest>;

  virtual void ListAbtests(std::function<void(const ListAbtestsRes&)> onSuccess, SyncFailureCallBack onFailure,
                           std::optional<AbtestStatus> minStatus = {}, std::optional<AbtestStatus> maxStatus = {},
                           OptionalText appId = {}, int pageSize = 100, int pageNumber = 1) = 0;
  // The caller's user data is extended in place by what the service knows.
  virtual void SyncUsersAbtests(SyncSuccessCallback onSuccess, SyncFailureCallBack onFailure, UserData userData = {},
                                OptionalText userId = {}) = 0;

  virtual bool HasAbtest() const = 0;
  virtual bool HasAbtest(const std::string& abTestKey) const = 0;
  // In memory only, until the next successful sync stores the tests.
  virtual void ForceAbtest(const std::string& abtestKey, const std::string& crmTestVariantKey) = 0;
  virtual bool IsInThisVariant(const std::string& abTestKey, const std::string& variantKey) const = 0;
  // By key, in the order they were joined.
  virtual const Tests& GetTests() const = 0;
};

class CrmService : public AbstractService, public ICrmService {
 public:
  static constexpr const char* LIST_ABTESTS_ENDPOINT = "/crm/abtests";
  static constexpr const char* LIST_ABTESTS_BY_PARTICIPANT_ENDPOINT = "/crm/abtests/participant";
  static constexpr const char* CRM_ENTER_EVENT = "crm_test_enter";
  static constexpr const char* CRM_FAIL_EVENT = "crm_test_fail";
  static constexpr const char* CRM_PAYLOAD_EVENT = "crm_payload";
  static constexpr const char* CRM_PERSISTENCE = "crm_persistence";

  // The user service may be absent.
  CrmService(ICorePersistenceService& corePersistence, IUserService* userService, IAnalyticsService& analyticsService);

  void OnInit() override;
  void OnDestroy() override { Status = ServiceStatus::DESTROYED; }

  void ListAbtests(std::function<void(const ListAbtestsRes&)> onSuccess, SyncFailureCallBack onFailure,
                   std::optional<AbtestStatus> minStatus = {}, std::optional<AbtestStatus> maxStatus = {},
                   OptionalText bundleId = {}, int pageSize = 100, int pageNumber = 1) override;
  void SyncUsersAbtests(SyncSuccessCallback onSuccess, SyncFailureCallBack onFailure, UserData userData = {},
                        OptionalText userId = {}) override;

  bool HasAbtest() const override { return !participantAbtests.empty(); }
  bool HasAbtest(const std::string& abTestKey) const override { return participantAbtests.contains(abTestKey); }
  void ForceAbtest(const std::string& abtestKey, const std::string& crmTestVariantKey) override;
  bool IsInThisVariant(const std::string& abTestKey, const std::string& variantKey) const override;
  const Tests& GetTests() const override { return participantAbtests; }

 private:
  Routine RunList(std::string url, std::function<void(const ListAbtestsRes&)> onSuccess, SyncFailureCallBack onFailure);
  Routine RunSync(SyncSuccessCallback onSuccess, SyncFailureCallBack onFailure, UserData userData, OptionalText userId);
  Routine ListAbtestsByParticipant(ListAbtestsByParticipantRes& reply, UserData userData, OptionalText userId);

  void OnSyncSuccess(const ListAbtestsByParticipantRes& taskResult);
  void Register(const ParticipantAbtest& participation);
  void OnSyncFailure();
  void SendAbtestStatusEvent(const std::string& status, const std::string& crmTestKey,
                             const std::string& crmTestVariantKey);
  void SendAbtestFailEvent(const std::string& status);
  void AddEventToPayload();
  std::string GetAbtestPayload() const;

  ICorePersistenceService& corePersistence;
  IUserService* userService;
  IAnalyticsService& analyticsService;
  HttpClient httpClient;
  std::string baseUrl;
  std::string secretKey;
  Tests participantAbtests;
  OrderedMap<std::string, Value> userDataPayload;
};
