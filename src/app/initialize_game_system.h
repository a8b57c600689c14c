// Opens the game, once, before the first step: it shows the home screen, and sends a player who has
// not finished the introduction straight into the current dungeon.
#pragma once

#include "ecs/fwd.h"

class InitializeGameSystem : public System {
 public:
  explicit InitializeGameSystem(Contexts& contexts);

  void Initialize() override;

 private:
  GameContext& gameContext;
  MetaContext& metaContext;
};
