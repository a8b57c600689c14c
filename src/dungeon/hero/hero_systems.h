// The hero of a run: the player steers it, it mines whatever rock it faces, the camera follows it,
// and the run fails when it dies.
#pragma once

#include <vector>

#include "base/vector.h"
#include "dungeon/combat/health_system.h"
#include "dungeon/input/abstract_input_system.h"

// Steers by a floating joystick or by the keys. Only the direction counts, not how far the finger goes.
// Touches and keys also arrive between runs, when there is neither a hero nor a joystick.
class HeroMovementSystem : public AbstractInputSystem {
 public:
  explicit HeroMovementSystem(Contexts& contexts);

  static float GetSpeed();

 private:
  void OnDown(InputEntity& input) override;
  void OnUpdate(InputEntity& input) override;
  void OnUp(InputEntity& input) override;
  void OnExecute() override;

  void Release(Vector2 touch);
  void Steer(Vector2 towards);
  void SetHeroMoving(bool moving);
  void ShowJoystick(Vector2 touch);

  GameContext& gameContext;
  Vector2 startPosition{};
  Vector2 direction{};
  bool isMoving = false;
  bool isMovingViaKeyboard = false;
};

// Swings once a cycle while a rock is close ahead, and hits every such rock: the nearer, the harder.
class HeroMineSystem : public System {
 public:
  explicit HeroMineSystem(Contexts& contexts);
  void Execute() override;

  static float CycleSeconds(const GameEntity& hero);

 private:
  static std::vector<GameEntityPtr> RocksInFront(const GameEntity& hero);
  static void SetMiningStatus(const std::vector<GameEntityPtr>& rocks, GameEntity& hero);
  void Swing(const std::vector<GameEntityPtr>& rocks, GameEntity& hero);
  void PlayMineVFX(const GameEntity& closest);

  GameContext& gameContext;
};

class HeroHealthSystem : public HealthSystem {
 public:
  using HealthSystem::HealthSystem;

 private:
  bool ShouldProcessEntity(GameEntity& entity) override;
  void HandleHealthEntity(GameEntity& hero) override;
};

// Without a hero the camera rests just above where it will land, or where it was last.
class CameraHeroFollowSystem : public System {
 public:
  explicit CameraHeroFollowSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameContext& gameContext;
};
