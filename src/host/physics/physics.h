// Top-down physics: no gravity, no friction, no rotation. Bodies move by their velocity in every fixed
// step and slide along whatever blocks them. A collider belongs to the nearest body at or above its
// object; without one it stands still and blocks. Moving an object teleports it at the next step.
#pragma once

#include <cstdint>
#include <span>

#include "host/scene/scene_object.h"

class b2Body;
class b2Fixture;
class PhysicsWorld;

class PhysicsBody : public SceneComponent {
 public:
  static void Describe(Description<PhysicsBody>& d);

  // After a step, what is left of it once obstacles have had their say. Zero while disabled.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass = 1;  // Decides who gives way in a crowd.
  float damping = 0;

  b2Body* body = nullptr;
  size_t slot = 0;
  Vector2 knownPosition{};
};

// A shape that follows its object's place, scale and activity. A trigger blocks nothing.
class Collider : public SceneComponent {
 public:
  static void Describe(Description<Collider>& d);

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger);
  Vector2 Offset() const { return offset; }
  void SetOffset(Vector2 newOffset);

 protected:
  struct Outline {
    bool isCircle = true;
    Vector2 halfSize{};
  };

  virtual Outline LocalOutline() const = 0;
  void Reshape();

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { Reshape(); }

 private:
  friend class PhysicsWorld;

  bool isTrigger = false;
  Vector2 offset{};

  b2Fixture* fixture = nullptr;
  PhysicsBody* owner = nullptr;
  // Where the fixture was laid out: in the world, or relative to the owner.
  Affine knownMatrix;
  bool isListed = false;
  size_t slot = 0;
  int64_t serial = 0;
};

// Under a non-uniform scale the circle takes the larger factor.
class CircleCollider : public Collider {
 public:
  static void Describe(Description<CircleCollider>& d);

  float Radius() const { return radius; }
  void SetRadius(float newRadius);

 private:
  Outline LocalOutline() const override { return {true, {radius, radius}}; }

  float radius = 0.5f;
};

// Circles slide over the seams between boxes that stand flush.
class BoxCollider : public Collider {
 public:
  static void Describe(Description<BoxCollider>& d);

  Vector2 Size() const { return size; }
  void SetSize(Vector2 newSize);

 private:
  Outline LocalOutline() const override { return {false, size * 0.5f}; }

  Vector2 size{1, 1};
};

// For a component that hears of the contacts of the colliders on its object and below it. A contact
// joins two colliders of which one is a trigger and one has a body. The calls come after the solver,
// so they may change anything. Stay comes in every step between enter and exit.
class ITriggerListener {
 public:
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  // Also when either collider is switched off, but not when it is destroyed.
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  ~ITriggerListener() = default;
};

namespace Physics {

// Fills the buffer with the colliders, triggers included, that overlap the circle, in the order they
// were enabled, and returns how many it wrote.
int OverlapCircle(Vector2 center, float radius, std::span<Collider*> results);

// Lets queries see the objects moved since the last step. Newly enabled colliders are seen anyway.
void SyncTransforms();

}  // namespace Physics
