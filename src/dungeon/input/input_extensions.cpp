/*
 * Joins the camera, the physics scene and the entity links. Screen points become world points
 * through the controller held by the camera entity. The object queries gather the colliders under
 * a circle into a local buffer, climb from each to its linked entity and put that to the caller's
 * condition.
 */
#include "dungeon/input/input_extensions.h"

#include <array>

#include "ecs/config.h"
#include "ecs/entity_link.h"
#include "ecs/game.h"
#include "host/draw/camera.h"
#include "host/log.h"
#include "host/physics/physics.h"
#include "host/platform/screen.h"

namespace {

constexpr float kAuthoredAspect = 1.7777778f;

// Each query has its own, so a condition may run another query.
using Buffer = std::array<Collider*, 600>;

std::span<Collider*> Overlap(Vector2 center, float radius, Buffer& buffer) {
  return std::span(buffer).first(Physics::OverlapCircle(center, radius, buffer));
}

Camera& CameraOf(const GameEntity& cameraEntity) { return cameraEntity.camera().cameraController->Camera(); }

}  // namespace

namespace InputExtensions {

Vector3 GetWorldPosition(const GameEntity& cameraEntity, Vector2 screenPosition) {
  // The depth is the camera's distance from the plane: at z = -10 it is 10, which reaches z = 0
  // when the camera looks straight along the axis.
  return CameraOf(cameraEntity).ScreenToWorldPoint(ToVector3(screenPosition, -cameraEntity.position().value.z));
}

Vector3 GetWorldPositionWithOffset(const GameEntity& cameraEntity, Vector2 screenPosition) {
  const Vector2 screen = Screen::Size();
  const auto touchOffset = static_cast<float>(Contexts::sharedInstance().config.inputConfig().touchOffset);
  // The offset scales with the screen's height over its width: at 1080 by 1920 the factor is about
  // 1, at 1080 by 2160 about 1.125, so an offset of 80 becomes 90.
  screenPosition.y += screen.y / screen.x / kAuthoredAspect * touchOffset;
  return GetWorldPosition(cameraEntity, screenPosition);
}

Vector2 GetScreenPosition(const GameEntity& cameraEntity, Vector3 worldPosition) {
  return CameraOf(cameraEntity).WorldToScreenPoint(worldPosition);
}

GameEntityPtr GetLinkedEntity(const Collider& collider) {
  const Ref<EntityLink> link = EntityLink::InParents(collider.Object());
  return link ? link->GetEntity() : nullptr;
}

GameEntityPtr GetObject(Vector2 worldPosition, const Condition& condition, float radius) {
  Buffer buffer;
  for (const Collider* hit : Overlap(worldPosition, radius, buffer)) {
    const GameEntityPtr entity = GetLinkedEntity(*hit);
    // The first passing hit in the query's own order wins; distances are not compared.
    if (entity && condition(*entity)) return entity;
  }
  return nullptr;
}

std::vector<GameEntityPtr> GetObjects(Vector2 worldPosition, const Condition& condition, float radius) {
  Buffer buffer;
  const std::span<Collider*> hits = Overlap(worldPosition, radius, buffer);
  // A full buffer may mean that hits were cut off. Exactly 600 warns too, and those found are
  // still used.
  if (hits.size() == buffer.size()) Log::Warning("OverlapCircle exceeded buffer size.");

  std::vector<GameEntityPtr> entities;
  for (const Collider* hit : hits) {
    const GameEntityPtr entity = GetLinkedEntity(*hit);
    if (entity && condition(*entity)) entities.push_back(entity);
  }
  return entities;
}

GameEntityPtr GetTargetObject(Vector2 worldPosition, GameEntityPtr targetEntity, int /*creationIndex*/,
                              const Condition& condition, float radius) {
  // Identity is part of the condition, so a target listed after other hits is still found, and a
  // null target matches nothing.
  const auto isTarget = [&](GameEntity& entity) { return &entity == targetEntity.Get() && condition(entity); };
  return GetObject(worldPosition, isTarget, radius);
}

}  // namespace InputExtensions
