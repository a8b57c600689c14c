/*
 * Works on a dictionary loaded once from a single record of the persistence service; after
 * construction, only Save hands the changes back to that service, as one whole record.
 */
#include "framework/persistence/core_persistence_service.h"

#include "framework/utils/dbg.h"

CorePersistenceService::CorePersistenceService(IPersistenceService& persistenceService)
    : persistenceService(persistenceService),
      corePersistenceDictionary(persistenceService.Get(PERSISTENCE_KEY, OrderedMap<std::string, std::string>())) {
  // Reached for a missing record and for an empty one alike; with false, DatabaseService only
  // updates its rows in memory.
  if (corePersistenceDictionary.empty()) persistenceService.Set(PERSISTENCE_KEY, corePersistenceDictionary, false);
}

void CorePersistenceService::OnInit() {
  Status = ServiceStatus::INITIALIZED;
  Dbg::Log("Initialization of Core Persistence Service");
}

void CorePersistenceService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

bool CorePersistenceService::Has(const std::string& key) const {
  // A key found only in the persistence service counts here, yet FindText does not see it, so Get
  // would still store its initial value.
  return corePersistenceDictionary.contains(key) || persistenceService.Has(key);
}

// The stored record keeps the key until the next Save; a missing key changes nothing.
void CorePersistenceService::Remove(const std::string& key) { corePersistenceDictionary.erase(key); }

void CorePersistenceService::Save(bool flush) {
  persistenceService.Set(PERSISTENCE_KEY, corePersistenceDictionary, flush);
}

const std::string* CorePersistenceService::FindText(const std::string& key) const {
  // Null tells Get that the key has no text yet.
  return FindValue(corePersistenceDictionary, key);
}

void CorePersistenceService::SetText(const std::string& key, std::string text) {
  corePersistenceDictionary[key] = std::move(text);
}
