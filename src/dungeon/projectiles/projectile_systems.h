// Moves projectiles, turns what they touch into hits, and ends them. Of the four kinds of flight the
// game shoots only the straight one. These systems run whether or not the run is playable.
#pragma once

#include <vector>

#include "base/vector.h"
#include "ecs/fwd.h"

class ProjectileSystems : public Feature {
 public:
  explicit ProjectileSystems(Contexts& contexts);
};

// Advances each projectile of one group by a step.
class ProjectileStepSystem : public System {
 public:
  explicit ProjectileStepSystem(Contexts& contexts);
  void Initialize() final;
  void Execute() final;

 private:
  virtual EntityMatcher<GameEntity> Served() const = 0;
  virtual void Advance(GameEntity& projectile, float seconds) = 0;

  GameContext& gameContext;
  GameGroup projectiles;
};

// The target only fixes the direction: the projectile flies on past it.
class LinearProjectileMovementSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
};

// A lob of a fixed duration, one cell high in the middle.
class ArcProjectileMovementSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
};

// A throw that bends downward.
class GravityDropProjectileMovementSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
};

// Circles an entity or a point, clockwise from the top.
class RotatingProjectileMovementSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
  static Vector3 GetOrbit(const GameEntity& projectile);
};

// Takes away a projectile that has lain on the ground long enough.
class MissedProjectileSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
};

class ProjectileLifetimeSystem : public ProjectileStepSystem {
 public:
  using ProjectileStepSystem::ProjectileStepSystem;

 private:
  EntityMatcher<GameEntity> Served() const override;
  void Advance(GameEntity& projectile, float seconds) override;
};

// On contact a projectile hits all but its owner within its area, friend or foe. One that pierces hits
// an entity again only after a step apart from it.
class ProjectileHitSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit ProjectileHitSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity&) override { return true; }
  void Execute(const GameEntities& projectiles) override;
  bool HasContact(GameEntity& projectile);
  // Also enters the entity in the history of a piercing projectile.
  bool Touch(GameEntity& projectile, const GameEntity& entity);

  GameContext& gameContext;
  // What the projectile under test touched in the step before, by creation index.
  std::vector<int> historyBuffer;
};

// For projectiles that hit where they arrive, and nothing on the way.
class ProjectileHitOnReachSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit ProjectileHitOnReachSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity&) override { return true; }
  void Execute(const GameEntities& projectiles) override;

  GameContext& gameContext;
};
