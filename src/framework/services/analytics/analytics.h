// The analytics hub as senders see it. Every event of the game passes through it on its way to the
// vendors' adapters, together with the payloads: values that are read afresh for each event.
#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include "base/collections.h"
#include "base/reflect.h"
#include "framework/services/service.h"

class AnalyticsSettings;
class IAnalyticsService;

// An adapter takes an event only when its mask holds every bit of the event's type.
enum class AnalyticsEventType { None = 0, Basic = 1, Standard = 2, Critical = 4, Framework = 8, Ad = 16 };

constexpr AnalyticsEventType operator|(AnalyticsEventType a, AnalyticsEventType b) {
  return static_cast<AnalyticsEventType>(static_cast<int>(a) | static_cast<int>(b));
}

// Values keep their type up to the adapter, and are never nothing: a missing text is "".
using EventData = OrderedMap<std::string, Value>;
using PayloadProvider = std::function<Value()>;
using AnalyticsPayload = OrderedMap<std::string, PayloadProvider>;

class IAnalyticsAdapter {
 public:
  virtual ~IAnalyticsAdapter() = default;

  virtual void Initialize(IAnalyticsService& analyticsService) = 0;
  // The app payload comes first, then the game payload. May be called before Initialize.
  virtual void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                const AnalyticsPayload& eventPayloadData, const AnalyticsPayload& payloadData) = 0;
  virtual void TrackMMPEvent(const std::string& eventName) = 0;
  virtual AnalyticsEventType GetSupportedEventTypes() const = 0;
};

class IAnalyticsService : public virtual IService {
 public:
  virtual void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                AnalyticsEventType dispatchType) = 0;
  // An attribution event: a name alone, for every adapter whatever its mask.
  virtual void TrackMMPEvent(const std::string& eventName) = 0;

  // The first provider of a key stays.
  virtual void AddToGamePayload(const std::string& key, PayloadProvider value) = 0;
  virtual void AddToAppPayload(const std::string& key, PayloadProvider value) = 0;
  virtual const AnalyticsPayload& GetGamePayload() const = 0;
  virtual const AnalyticsPayload& GetAppPayload() const = 0;
  // The game payload wins a shared key.
  virtual AnalyticsPayload GetAllPayload() const = 0;

  // Null when the asset is missing.
  virtual const AnalyticsSettings* GetSettings() const = 0;
  // Throws for a class that was not registered.
  template <class T>
  T& GetAdapter() const {
    return dynamic_cast<T&>(GetAdapter(typeid(T)));
  }
  virtual IAnalyticsAdapter& GetAdapter(std::type_index adapterClass) const = 0;

  virtual int GetEventIndex() const = 0;
  // These three read 0 until the hub is initialised. The durations are seconds of play.
  virtual int GetSessionIndex() const = 0;
  virtual float GetSessionDuration() const = 0;
  virtual float GetTotalDuration() const = 0;
};
