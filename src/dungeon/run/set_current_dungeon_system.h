// Chooses the player's dungeon by xp. No tree holds it: the game moves on by orders instead.
#pragma once

#include "ecs/fwd.h"

class SetCurrentDungeonSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit SetCurrentDungeonSystem(Contexts& contexts);
  void Initialize() override;

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& currencies) override;
  void SetCurrentDungeon(double xp);
  void UnlockWorld(const std::string& worldId);

  MetaContext& metaContext;
};
