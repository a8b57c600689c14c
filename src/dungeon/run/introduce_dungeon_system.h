// Starts a run. The entity that asks for it with IntroduceDungeon becomes the dungeon entity: it gets
// a fresh map, an empty bag and the goal, and half a second later the landing pod comes.
#pragma once

#include <optional>

#include "base/collections.h"
#include "base/vector.h"
#include "ecs/fwd.h"

struct RockData;

class IntroduceDungeonSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit IntroduceDungeonSystem(Contexts& contexts);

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

  GameContext& gameContext;
  MetaContext& metaContext;
};
