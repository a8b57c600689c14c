// How units attack what they target. The attack cycle starts an attack, and in the same step the melee
// or the ranged system turns it into a hit or a bolt.
#pragma once

#include <string>

#include "base/collections.h"
#include "base/vector.h"
#include "ecs/fwd.h"

// Runs each attacker's reload, cooldown or next attack: one of the three in a step. A speed stat of 0
// makes the wait endless.
class AttackingSystem : public System {
 public:
  explicit AttackingSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

  static bool IsReloading(const GameEntity& unit);
  static float ReloadSeconds(const GameEntity& unit);

 private:
  static void Reload(GameEntity& unit);
  static void CoolDown(GameEntity& unit);
  static void StartAttack(GameEntity& unit);

  GameContext& gameContext;
  GameGroup attackers;
};

class MeleeAttackSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit MeleeAttackSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& attackers) override;

  GameContext& gameContext;
};

class RangedAttackSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit RangedAttackSystem(Contexts& contexts);

  // A bolt that flies through the target point and on, rocks or not. It passes the shooter's own side,
  // and the entities whose unique ids are on the list.
  static GameEntity& CreateProjectile(const GameEntity& shooter, Vector3 startPosition, Vector3 targetPosition,
                                      double damage, int chain = 0,
                                      const SharedList<std::string>& ignoreList = nullptr);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& attackers) override;
};
