// Who aims at whom. The drone takes the nearest enemy anew in every step; an enemy holds on to the
// hero for as long as the hero stays within its reach.
#pragma once

#include "ecs/fwd.h"

struct TargetComponent;

namespace TargetExtensions {

// Whether the entity that had that creation index still exists: its object may serve another by now.
bool IsAlive(GameEntityPtr entity, int creationIndex);
bool IsValid(const TargetComponent& target);

}  // namespace TargetExtensions

// Points every targeter at the nearest entity of the other side, if that one is in range. The game runs
// only the drone's narrower form of it.
class TargetingSystem : public System {
 public:
  explicit TargetingSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

 protected:
  GameContext& gameContext;
  GameGroup targeters;
  GameGroup candidates;

 private:
  GameEntityPtr GetTargetInRange(const GameEntity& targeter) const;
};

class DroneTargetingSystem : public TargetingSystem {
 public:
  using TargetingSystem::TargetingSystem;
  void Initialize() override;
};

class EnemyTargetingSystem : public System {
 public:
  explicit EnemyTargetingSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

 private:
  GameContext& gameContext;
  GameGroup enemies;
};
