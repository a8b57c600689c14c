// Systems hold the game's logic. A feature is an ordered list of them and a system itself, so the
// whole game is one tree: initialised once, then executed and cleaned up on every fixed step.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lifetime.h"
#include "ecs/runtime/group.h"

// Override the phases that the system takes part in.
class System : public Tracked {
 public:
  virtual ~System() = default;

  virtual void Initialize() {}
  virtual void Execute() {}
  virtual void Cleanup() {}
  virtual void TearDown() {}

  // These reach every reactive system at or below this one.
  virtual void ActivateReactiveSystems() {}
  virtual void DeactivateReactiveSystems() {}
  virtual void ClearReactiveSystems() {}
};

// Runs each phase of its systems in the order they were added. A failure ends the phase.
class Feature : public System {
 public:
  Feature() = default;
  // The name is for whoever reads the calling code; it is not kept.
  explicit Feature(std::string_view) {}

  Feature& Add(std::unique_ptr<System> system);

  template <class T, class... Args>
  Feature& Add(Args&&... args) {
    return Add(std::unique_ptr<System>(new T(std::forward<Args>(args)...)));
  }

  const std::vector<std::unique_ptr<System>>& systems() const { return members; }

  void Initialize() override;
  void Execute() override;
  void Cleanup() override;
  void TearDown() override;
  void ActivateReactiveSystems() override;
  void DeactivateReactiveSystems() override;
  void ClearReactiveSystems() override;

 private:
  void Run(void (System::*phase)());

  std::vector<std::unique_ptr<System>> members;
};

// Executes only for the entities that its collector has gathered since the last step.
template <class T>
class ReactiveSystem : public System {
 public:
  void Execute() final {
    if (collector.empty()) return;

    EntityList<T> entities = collector.Take();
    entities.KeepIf([this](T& entity) { return Filter(entity); });
    if (!entities.empty()) Execute(entities);
  }

  void ActivateReactiveSystems() final { collector.Activate(); }
  void DeactivateReactiveSystems() final { collector.Deactivate(); }
  void ClearReactiveSystems() final { collector.Clear(); }

 protected:
  explicit ReactiveSystem(EntityCollector<T> trigger) : collector(std::move(trigger)) {}

  // An entity may have changed again, or been destroyed, since it was collected.
  virtual bool Filter(T& entity) = 0;
  virtual void Execute(const EntityList<T>& entities) = 0;

 private:
  EntityCollector<T> collector;
};
