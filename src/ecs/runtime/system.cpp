/*
 * Each phase hands Run a pointer to a virtual System method, which is called on one member after
 * another. A nested feature overrides the same method, so the call descends the whole tree.
 */
#include "ecs/runtime/system.h"

Feature& Feature::Add(std::unique_ptr<System> system) {
  if (!system) ThrowMissing("A system");
  members.push_back(std::move(system));
  return *this;
}

// The size is read again on each turn, so a system added during a phase still takes part in it.
void Feature::Run(void (System::*phase)()) {
  // By position, since a system may add another.
  for (size_t i = 0; i < members.size(); ++i) (*members[i].*phase)();
}

void Feature::Initialize() { Run(&System::Initialize); }
void Feature::Execute() { Run(&System::Execute); }
void Feature::Cleanup() { Run(&System::Cleanup); }
void Feature::TearDown() { Run(&System::TearDown); }
void Feature::ActivateReactiveSystems() { Run(&System::ActivateReactiveSystems); }
void Feature::DeactivateReactiveSystems() { Run(&System::DeactivateReactiveSystems); }
void Feature::ClearReactiveSystems() { Run(&System::ClearReactiveSystems); }
