// Flies the collectables of one kind to whoever is picking them up. One whose target is gone rests
// where it is, and can be picked up again.
#pragma once

#include "ecs/fwd.h"

class CollectableCollectSystem : public System {
 public:
  // The speed multiplier that a flight starts with: the collectable backs away before it comes.
  static constexpr float kRecoil = -1;

  explicit CollectableCollectSystem(Contexts& contexts);
  void Execute() override;

 protected:
  // The component that marks this kind.
  virtual EntityMatcher<GameEntity> TypeMatcher() const = 0;
  // Called once a step for each collectable in flight.
  virtual void OnCollect(GameEntity&) {}

  // One step of the flight. True when it has arrived.
  static bool FlyToTarget(GameEntity& collectable);

  GameContext& gameContext;
};
