// Takes a one-step marker away at the end of the step, or destroys the entities that carry it. The
// generator derives one for each line under [cleanup] in a catalogue.
#pragma once

#include "ecs/runtime/context.h"
#include "ecs/runtime/system.h"

class CleanupSystem : public System {
 public:
  enum class Mode { RemoveComponent, DestroyEntity };

  void Cleanup() override;

 protected:
  CleanupSystem(ContextCore& context, const MatcherCore& marker, Mode mode);

 private:
  EntityGroup<Entity> marked;
  int markerIndex;
  Mode mode;
};
