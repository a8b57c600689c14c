/*
 * Places and turns the pictures of projectiles. A flying projectile gets its first heading from
 * the model when shown; after that each position change turns it along the distance just moved.
 * The figure floats above its shadow until the projectile is marked as missed, then drops onto it.
 * The scythe ignores movement and takes angle and size from its orbit.
 */
#include "dungeon/projectiles/projectile_views.h"

#include "host/draw/particles.h"
#include "host/draw/sprite_renderer.h"

namespace {

constexpr float kFlightHeight = 0.3f;

void PointAlong(SceneObject& object, Vector2 motion) {
  // Without motion the last angle stays; atan2(0, 0) would turn the picture to the right. A motion
  // of (0, 1) gives 90 degrees, so pictures must be drawn pointing right.
  if (Normalized(motion) != Vector2{}) object.SetLocalAngles({0, 0, glm::degrees(std::atan2(motion.y, motion.x))});
}

}  // namespace

void ProjectileViewBase::Describe(Description<ProjectileViewBase>& d) {
  d.Base<SceneComponent>();
  d.Field("arrow", &ProjectileViewBase::arrow);
  d.Field("shadow", &ProjectileViewBase::shadow);
  d.Field("particleSystems", &ProjectileViewBase::particleSystems);
  d.Field("trailRenderers", &ProjectileViewBase::trailRenderers);
}

void ProjectileViewBase::Show() {
  for (const Ref<ParticleEmitter>& particles : particleSystems) particles->Clear();
  for (const Ref<Trail>& trail : trailRenderers) trail->Clear();
  GameElementViewController::Show();
}

void ProjectileViewController::Describe(Description<ProjectileViewController>& d) {
  d.Base<ProjectileViewBase>();
  d.Field("renderers", &ProjectileViewController::renderers);
  d.Field("sprites", &ProjectileViewController::sprites);
}

void ProjectileViewController::Show() {
  // With renderers present, at least one sprite is required, as at(0) throws on an empty list.
  for (const Ref<SpriteRenderer>& renderer : renderers) renderer->sprite = sprites.at(0);

  // The view has not moved yet, so its first heading comes from the model.
  if (gameEntity->hasLinearProjectile()) {
    // The same difference from which the linear movement takes its course, so picture and flight
    // agree from the start.
    const Vector3 heading =
        gameEntity->linearProjectile().targetPosition - gameEntity->linearProjectile().startPosition;
    PointAlong(*arrow, heading);
    PointAlong(*shadow, heading);
  }
  ProjectileViewBase::Show();
}

void ProjectileViewController::OnPosition(GameEntity& entity, Vector3 value) {
  if (entity.hasMissedProjectile()) {
    // The angles are left alone, so the figure lies as it last flew.
    arrow->SetLocalPosition({});
    ProjectileViewBase::OnPosition(entity, value);
    return;
  }

  // Both positions are read before the base method moves the object; afterwards there would be no
  // difference to take a heading from.
  const Vector3 groundBefore = Object().Position();
  const Vector3 arrowBefore = arrow->Position();
  Vector3 lifted = arrow->LocalPosition();
  lifted.y = kFlightHeight;
  arrow->SetLocalPosition(lifted);

  ProjectileViewBase::OnPosition(entity, value);
  PointAlong(*arrow, arrow->Position() - arrowBefore);
  PointAlong(*shadow, Object().Position() - groundBefore);
}

void ScytheViewController::OnPosition(GameEntity& entity, Vector3 value) {
  ProjectileViewBase::OnPosition(entity, value);

  const RotatingProjectileComponent& orbit = entity.rotatingProjectile();
  for (const Ref<SceneObject>& part : {arrow, shadow}) {
    // The orbit counts clockwise from the top, the picture counterclockwise from the right: 0
    // becomes 90, and 90 becomes 0.
    part->SetLocalAngles({0, 0, 90 - orbit.currentAngle});
    // The picture has to be drawn for an orbit of radius 1; at a distance of 3 it is three times
    // as large.
    part->SetLocalScale(Vector3(orbit.distanceFromOrbit));
  }
}
