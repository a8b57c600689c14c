/*
 * Mirrors the enabled bodies and colliders into one Box2D world and brings the results back. A
 * physics step first teleports what was moved from outside and builds the queued fixtures, then
 * lets Box2D solve, writes new positions to the objects and last calls the trigger listeners.
 * Colliders are not built when they are added or changed but queued, and the next step, sync or
 * query builds them. Each fixture points back to its collider. The contact callbacks only take
 * notes in the touches, since Box2D's world is locked while it steps.
 */
#include "host/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "base/process_state.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

// Velocities are set afresh in every step, so a crowd needs few passes to look right.
constexpr int kVelocityPasses = 4;
constexpr int kPositionPasses = 3;
// A collider scaled to nothing still gets a box 0.01 wide, since Box2D needs a polygon with some
// area.
constexpr float kSmallestHalfSize = 0.005f;
constexpr float kSameLayoutTolerance = 1e-3f;
constexpr float kWidestSeam = 0.06f;
constexpr float kCornerRadius = 0.25f;

b2Vec2 ToBox(Vector2 vector) { return {vector.x, vector.y}; }
Vector2 FromBox(b2Vec2 vector) { return {vector.x, vector.y}; }
Collider& ColliderOf(b2Fixture* fixture) { return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }
bool IsTriggerContact(b2Contact& contact) {
  return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
}
bool IsWall(b2Fixture& fixture) { return !fixture.IsSensor() && fixture.GetBody()->GetType() == b2_staticBody; }
bool IsNear(Vector2 a, Vector2 b) { return SquaredLength(a - b) < kSameLayoutTolerance * kSameLayoutTolerance; }
bool IsFinite(const Affine& matrix) { return ToBox(matrix.xAxis + matrix.yAxis + matrix.origin).IsValid(); }

// Whether another box stands right beside that corner. `outward` has the corner's signs.
bool IsCornerOfSeam(b2Contact& contact, Vector2 corner, Vector2 outward) {
  // For a top right corner at (2, 1) the probes are (2.06, 0.94), inside a level box to the right,
  // and (1.94, 1.06), inside one stacked on top.
  const Vector2 across = kWidestSeam * Vector2(outward.x, -outward.y);
  for (b2ContactEdge* edge = contact.GetFixtureB()->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Fixture* other = edge->contact->GetFixtureA();
    if (other == contact.GetFixtureA() || other->GetType() != b2Shape::e_polygon || !IsWall(*other)) continue;
    if (other->TestPoint(ToBox(corner + across)) || other->TestPoint(ToBox(corner - across))) return true;
  }
  return false;
}

// Keeps a circle from catching on the corners of upright walls. Pressed against a row of boxes, it sinks
// in a little and meets the next box's corner; that contact is dropped, as the face beside it holds the
// circle anyway. An outer corner pushes as if it were rounded, so whatever grazes it slips around.
void SmoothCorner(b2Contact& contact) {
  b2Fixture& box = *contact.GetFixtureA();
  b2Fixture& circle = *contact.GetFixtureB();
  if (box.GetType() != b2Shape::e_polygon || circle.GetType() != b2Shape::e_circle || !IsWall(box)) return;

  const auto& shape = static_cast<const b2PolygonShape&>(*box.GetShape());
  // The first normal of a box with its faces on the axes has an x of exactly 0; turned boxes keep
  // Box2D's own contact.
  if (shape.m_normals[0].x != 0) return;

  b2Manifold& manifold = *contact.GetManifold();
  const Vector2 origin = FromBox(box.GetBody()->GetPosition());
  const Vector2 center = FromBox(circle.GetBody()->GetWorldPoint(manifold.points[0].localPoint)) - origin;
  const Vector2 middle = FromBox(shape.m_centroid);
  const Vector2 outward = glm::sign(center - middle);
  const Vector2 corner = middle + outward * glm::abs(FromBox(shape.m_vertices[0]) - middle);
  // The circle's center seen from a point 0.25 inside the corner on both axes. Zero or less on an
  // axis means that it is over the flat part of a face. An outward of 0, right in line with the
  // middle, would come out as 0.25 and needs its own test.
  const Vector2 beyondRounding = (center - corner) * outward + kCornerRadius;
  if (beyondRounding.x <= 0 || beyondRounding.y <= 0 || outward.x == 0 || outward.y == 0) return;

  if (IsCornerOfSeam(contact, origin + corner, outward)) {
    // A normal along an axis comes from a face and still holds the circle; a slanted one comes
    // from the corner. Box2D enables the contact again in the next step.
    contact.SetEnabled(manifold.localNormal.x == 0 || manifold.localNormal.y == 0);
    return;
  }

  // Only the direction changes: the circle stays as deep in the box as it was.
  const float distance = b2Dot(ToBox(center) - manifold.localPoint, manifold.localNormal);
  // With the corner at (1, 1) and the center at (0.9, 1.4), beyondRounding is (0.15, 0.65), which
  // tilts the normal from (0, 1) to about (0.22, 0.97).
  const Vector2 normal = glm::normalize(beyondRounding * outward);
  manifold.localNormal = ToBox(normal);
  manifold.localPoint = ToBox(center - normal * distance);
}

// Box2D's query goes by bounds, which are larger than the shapes, so each candidate is put through
// the exact collision routine.
class CircleQuery : public b2QueryCallback {
 public:
  CircleQuery(b2Vec2 center, float radius, std::vector<Collider*>& hits) : hits(hits) {
    circle.m_p = center;
    circle.m_radius = radius;
  }

  bool ReportFixture(b2Fixture* fixture) override {
    const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
    const b2Transform& placed = fixture->GetBody()->GetTransform();
    b2Manifold manifold;
    if (fixture->GetType() == b2Shape::e_circle) {
      b2CollideCircles(&manifold, static_cast<b2CircleShape*>(fixture->GetShape()), placed, &circle, identity);
    } else {
      b2CollidePolygonAndCircle(&manifold, static_cast<b2PolygonShape*>(fixture->GetShape()), placed, &circle,
                                identity);
    }
    if (manifold.pointCount > 0) hits.push_back(&ColliderOf(fixture));
    return true;
  }

 private:
  b2CircleShape circle;
  std::vector<Collider*>& hits;
};

}  // namespace

PhysicsWorld& PhysicsWorld::Current() { return ProcessState<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() {
  world.SetContactListener(this);
  world.SetAllowSleeping(false);      // A body at rest must still notice a trigger that appears on it.
  world.SetContinuousPhysics(false);  // Nothing moves its own width in a step.
  Host::On(Phase::Physics).Add(this, &PhysicsWorld::Step);
}

template <class Component>
void PhysicsWorld::Unlist(std::vector<Component*>& list, Component& component) {
  list[component.slot] = list.back();
  list[component.slot]->slot = component.slot;
  list.pop_back();
}

void PhysicsWorld::Add(PhysicsBody& body) {
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  definition.fixedRotation = true;
  definition.linearDamping = std::max(body.damping, 0.0f);
  body.body = world.CreateBody(&definition);
  body.knownPosition = {};
  body.slot = bodies.size();
  bodies.push_back(&body);
  ApplyMass(body);
  // Colliders that were built without this body have to look for their owner again.
  for (Collider* collider : body.Object().GetComponentsInChildren<Collider>()) collider->Reshape();
}

// Unbuilding takes each fixture off the body's list, which ends the loop. It must happen while the
// Box2D body exists; once that is null, the queued colliders pass over this body and find another
// or stand still.
void PhysicsWorld::Remove(PhysicsBody& body) {
  while (b2Fixture* fixture = body.body->GetFixtureList()) Reshape(ColliderOf(fixture));
  world.DestroyBody(std::exchange(body.body, nullptr));
  Unlist(bodies, body);
}

void PhysicsWorld::Add(Collider& collider) {
  collider.isListed = true;
  // Counts enablings: it orders query results and names the collider in touch keys, even after its
  // fixture is rebuilt.
  collider.serial = nextSerial++;
  collider.slot = colliders.size();
  colliders.push_back(&collider);
  pending.emplace_back(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  Unbuild(collider);
  collider.isListed = false;
  Unlist(colliders, collider);
}

void PhysicsWorld::Reshape(Collider& collider) {
  Unbuild(collider);
  pending.emplace_back(collider);
}

void PhysicsWorld::SyncTransforms() {
  // Bodies go first, because colliders are compared relative to their owner's known position;
  // otherwise the colliders of a moved body would be rebuilt. Building comes last, as following a
  // collider may queue it.
  for (PhysicsBody* body : bodies) Follow(*body);
  for (Collider* collider : colliders) Follow(*collider);
  BuildPending();
}

int PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::span<Collider*> results) {
  BuildPending();
  const b2AABB bounds{ToBox(center - radius), ToBox(center + radius)};
  if (!bounds.IsValid()) return 0;

  hits.clear();
  CircleQuery query(ToBox(center), radius, hits);
  world.QueryAABB(&query, bounds);
  // Sorted before the cut, so that a full buffer keeps those enabled first.
  std::ranges::sort(hits, {}, &Collider::serial);

  const size_t count = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), count, results.begin());
  return static_cast<int>(count);
}

void PhysicsWorld::Step() {
  SyncTransforms();
  world.Step(Time::FixedDelta(), kVelocityPasses, kPositionPasses);

  for (PhysicsBody* body : bodies) {
    const Vector2 position(body->body->GetPosition().x, body->body->GetPosition().y);
    if (position == body->knownPosition) continue;
    SceneObject& object = body->Object();
    object.SetPosition(ToVector3(position, object.Position().z));
    body->knownPosition = object.Position();  // Read back, or rounding would pass for a teleport.
  }
  DeliverTouches();
}

void PhysicsWorld::Follow(PhysicsBody& body) {
  const Vector2 position = body.Object().Position();
  if (position == body.knownPosition || !ToBox(position).IsValid()) return;
  body.body->SetTransform(ToBox(position), 0);
  body.knownPosition = position;
}

void PhysicsWorld::Follow(Collider& collider) {
  if (!collider.fixture) return;
  const Affine matrix = MatrixOf(collider);
  const Affine& known = collider.knownMatrix;
  if (!IsFinite(matrix)) return;

  if (!IsNear(matrix.xAxis, known.xAxis) || !IsNear(matrix.yAxis, known.yAxis)) return Reshape(collider);
  if (IsNear(matrix.origin, known.origin)) return;
  // Under an owner, the place is part of the fixture's shape. A collider on its own has a body to
  // itself, which can simply be moved.
  if (collider.owner) return Reshape(collider);
  collider.fixture->GetBody()->SetTransform(ToBox(matrix.origin), 0);
  collider.knownMatrix.origin = matrix.origin;
}

Affine PhysicsWorld::MatrixOf(const Collider& collider) {
  Affine matrix = collider.Object().WorldMatrix();
  if (collider.owner) matrix.origin -= collider.owner->knownPosition;
  return matrix;
}

void PhysicsWorld::BuildPending() {
  for (Collider* collider : pending) {
    // A collider changed twice is queued twice, and the second entry finds the fixture already
    // there. One disabled since then is no longer listed.
    if (collider && collider->isListed && !collider->fixture) Build(*collider);
  }
  pending.clear();
}

void PhysicsWorld::Build(Collider& collider) {
  for (SceneObject* object = &collider.Object(); object && !collider.owner; object = object->Parent()) {
    PhysicsBody* body = object->FindComponent<PhysicsBody>();
    if (body && body->body) collider.owner = body;
  }
  // MatrixOf subtracts the owner's known position, which is still (0, 0) for a new body. With the
  // body at (5, 3) and the collider at (6, 3), the result must be (1, 0), not (6, 3).
  if (collider.owner) Follow(*collider.owner);

  const Affine placed = MatrixOf(collider);
  const Affine matrix = collider.knownMatrix = IsFinite(placed) ? placed : Affine{};
  const Collider::Outline outline = collider.LocalOutline();
  const Vector2 scale(glm::length(matrix.xAxis), glm::length(matrix.yAxis));
  const Vector2 halfSize = glm::max(outline.halfSize * scale, kSmallestHalfSize);
  const b2Vec2 center = ToBox(collider.owner ? matrix.Point(collider.offset) : matrix.Direction(collider.offset));

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef definition;
  if (outline.isCircle) {
    circle.m_p = center;
    circle.m_radius = std::max(halfSize.x, halfSize.y);
    definition.shape = &circle;
  } else {
    // A mirrored box is the same box, and its faces must stay exactly on the axes.
    box.SetAsBox(halfSize.x, halfSize.y, center, matrix.xAxis.y == 0 ? 0 : std::atan2(matrix.xAxis.y, matrix.xAxis.x));
    definition.shape = &box;
  }
  // The density stays at Box2D's default of 0, so that a new fixture leaves the body's mass alone.
  definition.friction = 0;
  definition.isSensor = collider.isTrigger;
  definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);

  b2BodyDef still;
  still.position = ToBox(matrix.origin);
  collider.fixture = (collider.owner ? collider.owner->body : world.CreateBody(&still))->CreateFixture(&definition);
}

void PhysicsWorld::Unbuild(Collider& collider) {
  b2Fixture* fixture = std::exchange(collider.fixture, nullptr);
  if (!fixture) return;

  PhysicsBody* owner = std::exchange(collider.owner, nullptr);
  if (!owner) return world.DestroyBody(fixture->GetBody());
  owner->body->DestroyFixture(fixture);
  ApplyMass(*owner);  // Losing a fixture makes Box2D forget the mass.
}

void PhysicsWorld::ApplyMass(PhysicsBody& body) {
  // The center of mass stays on the object's position, wherever the colliders are. Box2D takes a
  // mass of zero or less as 1.
  const b2MassData mass{body.mass, b2Vec2(0, 0), 0};
  body.body->SetMassData(&mass);
}

PhysicsWorld::TouchKey PhysicsWorld::KeyOf(b2Contact& contact) {
  // The smaller serial comes first, so the key does not depend on which fixture is A.
  return std::minmax(ColliderOf(contact.GetFixtureA()).serial, ColliderOf(contact.GetFixtureB()).serial);
}

void PhysicsWorld::CollectListeners(const Collider& own, Collider& other, std::vector<Listener>& listeners) {
  for (SceneObject* object = &own.Object(); object; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      if (auto* calls = dynamic_cast<ITriggerListener*>(component.get()))
        listeners.push_back({*component, calls, other});
    }
  }
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  if (!IsTriggerContact(*contact)) return;
  Collider& first = ColliderOf(contact->GetFixtureA());
  Collider& second = ColliderOf(contact->GetFixtureB());
  std::vector<Listener> listeners;
  CollectListeners(first, second, listeners);
  CollectListeners(second, first, listeners);
  if (listeners.empty()) return;

  // When a collider was rebuilt between two deliveries, the pair's touch is still here and already
  // announced, so listeners get a stay rather than an exit and a new enter.
  Touch& touch = touches[KeyOf(*contact)];
  touch.listeners = std::move(listeners);
  touch.isTouching = true;
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  if (!IsTriggerContact(*contact)) return;
  // This also comes when a fixture is destroyed outside a step. The entry stays until
  // DeliverTouches has passed on the exit.
  if (const auto touch = touches.find(KeyOf(*contact)); touch != touches.end()) touch->second.isTouching = false;
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) { SmoothCorner(*contact); }

// A listener can end touches but not add or erase any, so the map is safe to walk.
void PhysicsWorld::DeliverTouches() {
  for (auto entry = touches.begin(); entry != touches.end();) {
    Touch& touch = entry->second;
    // A copy, because a listener may end this very touch. The other listeners still get the same
    // call, and the exit follows in the next step.
    const bool isTouching = touch.isTouching;
    const auto call = !isTouching          ? &ITriggerListener::OnTriggerExit
                      : touch.wasAnnounced ? &ITriggerListener::OnTriggerStay
                                           : &ITriggerListener::OnTriggerEnter;
    touch.wasAnnounced |= isTouching;
    for (const Listener& listener : touch.listeners) {
      // A touch that ended before it was announced goes by without enter or exit.
      if (!touch.wasAnnounced || !listener.other || !listener.component) continue;
      if (listener.component->IsActiveAndEnabled()) Log::Guard([&] { (listener.calls->*call)(*listener.other); });
    }
    entry = isTouching ? std::next(entry) : touches.erase(entry);
  }
}
