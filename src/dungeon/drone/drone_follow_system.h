// Steers the drone after the hero. It accelerates when the hero is far, brakes when the hero is very
// close, and in between hangs still, keeping its velocity for when it moves again.
#pragma once

#include "base/vector.h"
#include "ecs/fwd.h"

class DroneFollowSystem : public System {
 public:
  explicit DroneFollowSystem(Contexts& contexts);
  void Execute() override;

  // The drone does not go after enemies: it finds none, and shoots from where it is.
  static GameEntityPtr FindTargetEnemy(Vector3 /*dronePosition*/, float /*radius*/) { return nullptr; }
  void AttackTarget(GameEntity& drone, Vector3 targetPosition) { Seek(drone, targetPosition); }

 private:
  void FollowTarget(GameEntity& drone, Vector3 targetPosition);
  void Seek(GameEntity& drone, Vector3 targetPosition);
  void Brake(GameEntity& drone);
  void ApplyForce(GameEntity& drone, Vector3 force);
  float TopSpeed() const;

  GameContext& gameContext;
};
