// Keeps a Box2D world in step with the scene's enabled bodies and colliders. Only the physics
// components talk to it.
#pragma once

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <map>
#include <span>
#include <vector>

#include "host/physics/physics.h"

class PhysicsWorld : public Tracked, private b2ContactListener {
 public:
  static PhysicsWorld& Current();
  PhysicsWorld();

  void Add(PhysicsBody& body);
  void Remove(PhysicsBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Reshape(Collider& collider);

  void SyncTransforms();
  int OverlapCircle(Vector2 center, float radius, std::span<Collider*> results);
  // What the world holds, for tests that look for leaks.
  int BodyCount() const { return world.GetBodyCount(); }
  int TouchCount() const { return static_cast<int>(touches.size()); }

 private:
  struct Listener {
    Ref<SceneComponent> component;
    ITriggerListener* calls;
    Ref<Collider> other;
  };

  // Outlives the Box2D contact by a step, so a fixture that is merely rebuilt goes unnoticed.
  struct Touch {
    std::vector<Listener> listeners;
    bool isTouching = false;
    bool wasAnnounced = false;
  };
  using TouchKey = std::pair<int64_t, int64_t>;

  void Step();
  void Follow(PhysicsBody& body);
  void Follow(Collider& collider);
  void BuildPending();
  void Build(Collider& collider);
  void Unbuild(Collider& collider);
  void DeliverTouches();

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  static Affine MatrixOf(const Collider& collider);
  static TouchKey KeyOf(b2Contact& contact);
  static void ApplyMass(PhysicsBody& body);
  static void CollectListeners(const Collider& own, Collider& other, std::vector<Listener>& listeners);
  template <class Component>
  static void Unlist(std::vector<Component*>& list, Component& component);

  b2World world{b2Vec2(0, 0)};
  std::vector<PhysicsBody*> bodies;
  std::vector<Collider*> colliders;
  // Fixtures are built at the next step or query, by when a pooled object has been put in its place.
  std::vector<Ref<Collider>> pending;
  std::map<TouchKey, Touch> touches;
  std::vector<Collider*> hits;
  int64_t nextSerial = 1;
};
