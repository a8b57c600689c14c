/*
 * The constructor ties a collector to the group of the watched component. Filter keeps the
 * entities whose present state still agrees with the trigger, and Execute hands each of them to
 * CallListenersOn, with either the entity itself or every member of `holders` as the holder of
 * listeners.
 */
#include "ecs/events/event_system.h"

namespace {

EntityCollector<Entity> GetTrigger(ContextCore& context, const EventDefinition& definition) {
  auto collector = std::make_unique<CollectorCore>();
  collector->Follow(context.GroupOf(definition.component), definition.trigger);
  return EntityCollector<Entity>(std::move(collector));
}

}  // namespace

EventSystem::EventSystem(ContextCore& context, const EventDefinition& definition)
    : ReactiveSystem(GetTrigger(context, definition)),
      definition(definition),
      componentIndex(definition.component.allOf.Next()),
      listenerIndex(definition.listenerComponent.allOf.Next()) {
  // For Self the group keeps its default state, and Execute does not touch it.
  if (definition.target == EventTarget::Any)
    holders = EntityGroup<Entity>(context.GroupOf(definition.listenerComponent));
}

bool EventSystem::Filter(Entity& entity) {
  // With a trigger other than Added, an entity that has the component again by now is dropped:
  // true != false.
  if (entity.HasComponent(componentIndex) != (definition.trigger == GroupEvent::Added)) return false;
  return definition.target == EventTarget::Any || entity.HasComponent(listenerIndex);
}

// An earlier callback may have taken away anything that Filter saw, so each read is tested again.
void EventSystem::Execute(const EntityList<Entity>& entities) {
  for (Entity& entity : entities) {
    void* component = nullptr;
    if (definition.trigger == GroupEvent::Added) {
      if (!entity.HasComponent(componentIndex)) continue;
      component = entity.GetComponent(componentIndex);
    }

    if (definition.target == EventTarget::Self) {
      CallListenersOn(entity, entity, component);
    } else {
      // A callback may take the listener component off a later holder, which CallListenersOn then
      // skips.
      for (Entity& holder : holders.Snapshot()) CallListenersOn(holder, entity, component);
    }
  }
}

void EventSystem::CallListenersOn(Entity& holder, Entity& changed, void* component) {
  if (!holder.HasComponent(listenerIndex)) return;

  const auto call = [&](const ListenerEntry& entry) {
    if (entry.owner) definition.call(entry.listener, changed, component);
  };
  const auto& listeners = Require(static_cast<ListenerComponent*>(holder.GetComponent(listenerIndex))->value);
  // Callbacks may change the list, so a copy is walked; a lone listener needs none.
  if (listeners.size() == 1) return call(listeners.front());
  // The buffer is a member so that its capacity is reused from call to call.
  listenerBuffer = listeners;
  for (const ListenerEntry& entry : listenerBuffer) call(entry);
}
