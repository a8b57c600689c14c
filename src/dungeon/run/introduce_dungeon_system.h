// Starts a run. The entity that asks for it with IntroduceDungeon becomes the dungeon entity: it gets
// a fresh map, an empty bag and the goal, and half a second later the landing pod comes.
//
// Generating a map is a large part of a run's first step, so the home screen makes the next mine's
// map ahead, in the time its frames leave over, and the run takes it when it is for the mine started.
#pragma once

#include <chrono>
#include <optional>

#include "base/collections.h"
#include "base/vector.h"
#include "ecs/fwd.h"

struct RockData;

class IntroduceDungeonSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit IntroduceDungeonSystem(Contexts& contexts);

  // Makes the current mine's map while no run is on, when one is not ready yet and the deadline leaves
  // time for it. True when there is nothing left to make.
  static bool PrepareNextMap(std::chrono::steady_clock::time_point deadline);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& requests) override;

  void Introduce(GameEntity& request, const ConfigEntity& dungeonConfigEntity);
  void CreateJoystick();
  static void LoadPanels();
  void CreateDungeon(const ConfigEntity& dungeonConfigEntity);
  void CreateBoosters(const std::string& boosterSetId);
  void ScheduleLanding(const ConfigEntity& dungeonConfigEntity);
  static SharedList<std::optional<RockData>> GenerateMapData(const ConfigEntity& dungeonConfigEntity, int iterations);
  // The map made ahead for this mine, or a new one.
  static SharedList<std::optional<RockData>> TakeMapData(const ConfigEntity& dungeonConfigEntity);

  GameContext& gameContext;
  MetaContext& metaContext;
};
