/*
 * Keeps on a scene object a component that refers to its entity, and finds it again from the
 * object or its ancestors.
 */
#include "ecs/entity_link.h"

EntityLink& EntityLink::Link(SceneObject& object, Entity& entity) {
  auto& link = object.GetOrAddComponent<EntityLink>();
  if (link.isLinked) throw EntityError(object.Path() + " is linked to an entity already.", "Unlink it first.");
  link.entity = entity;
  link.isLinked = true;
  return link;
}

void EntityLink::Unlink(SceneObject& object) {
  if (EntityLink* link = Of(object)) {
    // The component stays on the object, ready for Link to use again; the cleared isLinked is what
    // makes Of ignore it.
    link->entity = {};
    link->isLinked = false;
  }
}

Ref<EntityLink> EntityLink::Of(const SceneObject& object) {
  auto* link = object.FindComponent<EntityLink>();
  return link && link->isLinked ? link : nullptr;
}

Ref<EntityLink> EntityLink::InParents(const SceneObject& object) {
  for (const SceneObject* candidate = &object; candidate; candidate = candidate->Parent()) {
    if (Ref<EntityLink> link = Of(*candidate)) return link;
  }
  return nullptr;
}

void ViewController::Link(Entity& entity, ContextCore&) { EntityLink::Link(Object(), entity); }

void ViewController::Show() { Object().SetActive(true); }
