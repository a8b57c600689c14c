#include "host/physics/physics.h"
#include "host/scene/component_registry.h"

void RegisterHostComponents(ComponentRegistry& registry) {
  registry.Add<SceneComponent>();
  registry.Add<PhysicsBody, CircleCollider, BoxCollider>();
}
