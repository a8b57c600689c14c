/*
 * Owns services for the life of the process and, separately, lets a locator find and drive them.
 * The locator's map answers lookups by type, while its vector keeps the order of registration,
 * which Initialize follows and Destroy reverses.
 */
#include "framework/services/service.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/process_state.h"
#include "base/type.h"
#include "host/host.h"
#include "host/log.h"

namespace {

// The standard leaves open in which order a vector destroys its elements, hence the explicit
// removal from the back.
struct KeptServices {
  // A service's dependencies were made before it, and so outlive it.
  ~KeptServices() {
    while (!services.empty()) services.pop_back();
  }

  std::vector<std::unique_ptr<IService>> services;
};

}  // namespace

void KeepService(std::unique_ptr<IService> service) {
  ProcessState<KeptServices>().services.push_back(std::move(service));
}

void ServiceLocator::RegisterService(const std::type_info& key, IService& service) {
  // A taken key throws before the vector is touched, so the map and the vector stay in step.
  if (!services.emplace(key, &service).second) {
    throw std::invalid_argument(fmt::format("A service is already registered as {}", TypeName(key)));
  }
  servicesOrdered.push_back(&service);
}

IService& ServiceLocator::GetService(const std::type_info& key) const {
  const auto found = services.find(key);
  if (found == services.end()) throw std::out_of_range(fmt::format("No service is registered as {}", TypeName(key)));
  return *found->second;
}

Routine ServiceLocator::Initialize() {
  const size_t count = servicesOrdered.size();
  for (size_t i = 0; i < count; ++i) {
    IService& service = *servicesOrdered[i];
    // Names the concrete class, which may differ from the interface type it was registered under.
    const std::string name = TypeName(typeid(service));

    Log::Info(fmt::format("[ServiceLocator] Initializing => [{}]", name));
    service.OnInit();
    while (service.GetStatus() != ServiceStatus::INITIALIZED) co_await Wait::NextFrame();
    Log::Info(fmt::format("[ServiceLocator] Initialized => [{}]", name));

    // A service registered from another's OnInit ends up here as an error instead of being left
    // uninitialised.
    if (servicesOrdered.size() != count) throw std::logic_error("The services changed while they were initialised");
  }
  OnInitialized.Raise();
}

void ServiceLocator::Destroy() {
  const std::vector<IService*> reversed(servicesOrdered.rbegin(), servicesOrdered.rend());
  for (IService* service : reversed) service->OnDestroy();
  // Cleared only after the loop, so a service can still look up others from its OnDestroy.
  services.clear();
  servicesOrdered.clear();
  OnDestroyed.Raise();
}

Routine FailApplicationOnError(Routine routine) {
  try {
    co_await std::move(routine);
  } catch (const std::exception& error) {
    Application::Fail(error.what());
  }
}
