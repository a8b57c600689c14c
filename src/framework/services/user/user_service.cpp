/*
 * Loads or creates the player's identity from persistence and offers it to analytics. OnInit
 * settles the id before it adds the payload callbacks, and every new id goes through SetUserId, so
 * the copy in memory and the saved one agree.
 */
#include "framework/services/user/user_service.h"

#include "base/hashes.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/utils/dbg.h"
#include "host/random.h"
#include "host/time.h"

UserService::UserService(ICorePersistenceService& corePersistence, IAnalyticsService& analyticsService)
    : corePersistence(corePersistence), analyticsService(analyticsService) {}

void UserService::OnInit() {
  Dbg::Log("Initialization of User Service");
  isNewInstall = !corePersistence.Get(GDPR_IS_ACCEPTED, false);
  if (isNewInstall) analyticsService.TrackCustomEvent("install", {}, AnalyticsEventType::Framework);

  installDate = corePersistence.Get(INSTALL_DATE, Time::LocalNow());
  userId = corePersistence.Get(USER_ID_KEY, std::string());
  if (userId.empty()) GenerateUserId();
  AddPayloads();

  Dbg::Log("User id => {}  install date => {}  is new install => {}", userId, installDate.ToText(),
           isNewInstall ? "True" : "False");
  Status = ServiceStatus::INITIALIZED;
}

void UserService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

// Tries memory, then persistence, then makes a new id, so it also answers before OnInit has run.
std::string UserService::GetUserId() {
  if (!userId.empty()) return userId;

  if (corePersistence.Has(USER_ID_KEY)) {
    userId = corePersistence.Get(USER_ID_KEY, std::string());
  } else {
    GenerateUserId();
  }
  return userId;
}

void UserService::SetUserId(const std::string& id) {
  userId = id;
  corePersistence.Set(USER_ID_KEY, userId);
}

// An MD5 digest has 16 bytes, as many as a GUID, so the hash of a fresh GUID can itself be written
// as one.
void UserService::GenerateUserId() {
  const std::string source = NewGuid();
  SetUserId(GuidText(Md5(source)));
  Dbg::Log("{} => {}", source, userId);
  Dbg::Log("Generated user id => {}", userId);
}

void UserService::AddPayloads() {
  // Handed over as callbacks, not values: each call reads the id afresh, so a later SetUserId
  // shows. They capture this, so the service must outlive their use.
  analyticsService.AddToAppPayload("user_id", [this] { return Value(GetUserId()); });
  analyticsService.AddToAppPayload("install_date", [this] { return Value(installDate); });
}
