// The camera is an entity, and whoever wants to move it replaces its position. These systems keep it
// in bounds, shake it, run its timed moves and pass the result on to the scene, once a step.
#pragma once

#include <optional>

#include "ecs/fwd.h"

class CameraSystems : public Feature {
 public:
  explicit CameraSystems(Contexts& contexts);
};

class CameraBoundsSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit CameraBoundsSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& camera) override;
  void Execute(const GameEntities& cameras) override;
};

class CameraShakeSystem : public System {
 public:
  explicit CameraShakeSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameContext& gameContext;
};

class CameraMoveSystem : public System {
 public:
  explicit CameraMoveSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameContext& gameContext;
};

class CameraSizeSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit CameraSizeSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& camera) override;
  void Execute(const GameEntities& cameras) override;
};

// Creates the camera entity, which lives as long as the game. The camera glides from step to step,
// but cuts to the first place of each run: gliding there from wherever the home screen or the last
// run left it would show a frame of some other part of the mine.
class CameraSystem : public System {
 public:
  explicit CameraSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

 private:
  GameContext& gameContext;
  // The dungeon entity of the run the camera showed in its last step, by creation index.
  std::optional<int> shownRun;
};
