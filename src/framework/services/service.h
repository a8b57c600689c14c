// A service is a long-lived helper that takes its dependencies in its constructor. A locator holds
// services by type, initialises them one after another and destroys them in reverse.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/collections.h"
#include "base/event.h"
#include "host/routine.h"

enum class ServiceStatus { INITIALIZING, INITIALIZED, DESTROYED };

// A service's own interface derives from this virtually.
class IService {
 public:
  virtual ~IService() = default;

  virtual void OnInit() = 0;
  // Also called for a service whose OnInit never ran.
  virtual void OnDestroy() = 0;
  virtual ServiceStatus GetStatus() const = 0;
};

// Set `Status` to INITIALIZED once ready, in OnInit or later, and to DESTROYED in OnDestroy.
class AbstractService : public Tracked, public virtual IService {
 public:
  ServiceStatus GetStatus() const override { return Status; }

 protected:
  ServiceStatus Status = ServiceStatus::INITIALIZING;
};

void KeepService(std::unique_ptr<IService> service);

// A new service that is freed only when the application has ended, so that services may keep plain
// references to each other whatever the order in which they are destroyed.
template <class T, class... Args>
T& MakeService(Args&&... args) {
  auto service = std::make_unique<T>(std::forward<Args>(args)...);
  T& made = *service;
  KeepService(std::move(service));
  return made;
}

// Refers to its services; it does not own them.
class ServiceLocator {
 public:
  Event<> OnInitialized;
  Event<> OnDestroyed;

  // Throws for a key that is taken.
  void RegisterService(const std::type_info& key, IService& service);
  template <class T>
  void RegisterService(IService& service) {
    RegisterService(typeid(T), service);
  }

  // The service registered under exactly T. Throws when there is none, or it is no T.
  template <class T>
  T& GetService() const {
    return dynamic_cast<T&>(GetService(typeid(T)));
  }
  IService& GetService(const std::type_info& key) const;
  const std::vector<IService*>& GetServices() const { return servicesOrdered; }

  // Waits, without a time-out, in front of each service that is not ready when its OnInit returns.
  Routine Initialize();
  void Destroy();

 private:
  OrderedMap<std::type_index, IService*> services;
  std::vector<IService*> servicesOrdered;
};

// For what the game cannot start without: an error in the routine fails the application.
Routine FailApplicationOnError(Routine routine);
