// The analytics hub: hands events to the adapters, keeps the payloads and counts the events sent.
#pragma once

#include <memory>

#include "framework/services/analytics/analytics.h"
#include "framework/services/service.h"

// Declares the hub and the typed map of adapters that is handed to it. A caller fills the map with
// Add and moves it into the hub, which can later return an adapter by its class. The hub refers to
// the persistence, consent and lifecycle services without owning them, so they must outlive it.
class IAttService;
class ICorePersistenceService;
class ILifecycleService;
class SessionManager;

// The adapters by class, in the order in which they get each event.
class AnalyticsAdapters : public OrderedMap<std::type_index, std::shared_ptr<IAnalyticsAdapter>> {
 public:
  // Files the adapter under its exact class, so adding the same class again replaces the earlier
  // one. The returned reference is to an object that the map shares in owning.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto adapter = std::make_shared<T>(std::forward<Args>(args)...);
    (*this)[typeid(T)] = adapter;
    return *adapter;
  }
};

class AnalyticsService : public AbstractService, public IAnalyticsService {
 public:
  AnalyticsService(ICorePersistenceService& corePersistence, IAttService& attService, ILifecycleService& lifecycle,
                   AnalyticsAdapters adapters);
  ~AnalyticsService() override;

  void OnInit() override;
  void OnDestroy() override;

  void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                        AnalyticsEventType dispatchType) override;
  void TrackMMPEvent(const std::string& eventName) override;

  void AddToGamePayload(const std::string& key, PayloadProvider value) override;
  void AddToAppPayload(const std::string& key, PayloadProvider value) override;
  // A reference to the live map, which grows as keys are added. GetAllPayload returns a separate
  // copy.
  const AnalyticsPayload& GetGamePayload() const override { return gamePayloadData; }
  const AnalyticsPayload& GetAppPayload() const override { return appPayloadData; }
  AnalyticsPayload GetAllPayload() const override;

  // Null when the settings asset was not found.
  const AnalyticsSettings* GetSettings() const override { return settings; }
  using IAnalyticsService::GetAdapter;
  // The key is the class given to Add; asking for a base class does not find an adapter derived
  // from it.
  IAnalyticsAdapter& GetAdapter(std::type_index adapterClass) const override { return *adapters.at(adapterClass); }

  int GetEventIndex() const override { return eventIndex; }
  int GetSessionIndex() const override;
  float GetSessionDuration() const override;
  float GetTotalDuration() const override;

 private:
  void AddPayloads();

  ICorePersistenceService& corePersistence;
  IAttService& attService;
  ILifecycleService& lifecycle;
  AnalyticsAdapters adapters;
  const AnalyticsSettings* settings;
  // Null until OnInit. Declared above appPayloadData, which holds providers pointing into the
  // manager: members are destroyed in reverse order, so those providers go first.
  std::unique_ptr<SessionManager> sessionManager;
  AnalyticsPayload appPayloadData;
  AnalyticsPayload gamePayloadData;
  int eventIndex = 1;
};
