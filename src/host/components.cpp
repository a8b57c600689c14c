#include "host/animation/animator.h"
#include "host/animation/clip_player.h"
#include "host/draw/camera.h"
#include "host/draw/costume.h"
#include "host/draw/particles.h"
#include "host/draw/sprite_renderer.h"
#include "host/physics/physics.h"
#include "host/scene/component_registry.h"

void RegisterHostComponents(ComponentRegistry& registry) {
  registry.Add<SceneComponent>();
  registry.Add<PhysicsBody, CircleCollider, BoxCollider>();
  registry.Add<Camera, SpriteRenderer, WorldText, SortingGroup, ParticleEmitter, Trail, Costume>();
  registry.Add<ClipPlayer, Animator>();
}
