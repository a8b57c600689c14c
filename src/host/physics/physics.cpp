/*
 * Holds the settings of bodies and colliders, while PhysicsWorld keeps the Box2D side. Enabling a
 * component adds it to that world and disabling removes it. The collider setters store the new
 * value first and then call Reshape, since the world reads the collider's fields when it builds
 * the shape again.
 */
#include "host/physics/physics.h"

#include <box2d/b2_body.h>

#include "host/physics/physics_world.h"

void PhysicsBody::Describe(Description<PhysicsBody>& d) {
  d.Base<SceneComponent>();
  d.Field("mass", &PhysicsBody::mass);
  d.Field("damping", &PhysicsBody::damping);
}

Vector2 PhysicsBody::Velocity() const {
  if (!body) return {};
  return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
}

void PhysicsBody::SetVelocity(Vector2 velocity) {
  const b2Vec2 wanted(velocity.x, velocity.y);
  // A NaN or an infinity becomes a full stop, as it would spread to the body's position. Without a
  // Box2D body the call has no effect.
  if (body) body->SetLinearVelocity(wanted.IsValid() ? wanted : b2Vec2(0, 0));
}

void PhysicsBody::OnEnable() { PhysicsWorld::Current().Add(*this); }
void PhysicsBody::OnDisable() { PhysicsWorld::Current().Remove(*this); }

void Collider::Describe(Description<Collider>& d) {
  d.Base<SceneComponent>();
  d.Field("isTrigger", &Collider::isTrigger);
  d.Field("offset", &Collider::offset);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  Reshape();
}

void Collider::SetOffset(Vector2 newOffset) {
  offset = newOffset;
  Reshape();
}

void Collider::Reshape() {
  // A collider that is not listed needs no rebuild: enabling queues it, and its fields are read
  // then.
  if (isListed) PhysicsWorld::Current().Reshape(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Current().Remove(*this); }

void CircleCollider::Describe(Description<CircleCollider>& d) {
  d.Base<Collider>();
  d.Field("radius", &CircleCollider::radius);
}

void CircleCollider::SetRadius(float newRadius) {
  radius = newRadius;
  Reshape();
}

void BoxCollider::Describe(Description<BoxCollider>& d) {
  d.Base<Collider>();
  d.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(Vector2 newSize) {
  size = newSize;
  Reshape();
}

int Physics::OverlapCircle(Vector2 center, float radius, std::span<Collider*> results) {
  return PhysicsWorld::Current().OverlapCircle(center, radius, results);
}

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
