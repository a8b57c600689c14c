// Turns the changes of one component into listener calls, once a step. The generator derives one
// for each line under [events] in a catalogue.
#pragma once

#include <vector>

#include "ecs/runtime/context.h"
#include "ecs/runtime/system.h"

// Self reaches the listeners on the changed entity, Any those on every entity of the context.
enum class EventTarget { Self, Any };

struct EventDefinition {
  const MatcherCore& component;
  const MatcherCore& listenerComponent;
  EventTarget target;
  GroupEvent trigger;
  // Casts its arguments back and makes the call. There is no component for a removal.
  void (*call)(void* listener, Entity& entity, void* component);
};

class EventSystem : public ReactiveSystem<Entity> {
 protected:
  EventSystem(ContextCore& context, const EventDefinition& definition);

 private:
  bool Filter(Entity& entity) override;
  void Execute(const EntityList<Entity>& entities) override;
  void CallListenersOn(Entity& holder, Entity& changed, void* component);

  const EventDefinition definition;
  const int componentIndex;
  const int listenerIndex;
  EntityGroup<Entity> holders;
  std::vector<ListenerEntry> listenerBuffer;
};
