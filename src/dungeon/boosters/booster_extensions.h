// Questions about the boosters of the run in progress.
#pragma once

#include "ecs/fwd.h"

namespace BoostersExtension {

// Levels past the end of the set's table repeat its last. Throws for a set without levels.
int GetRequiredPieceForNextBoosterPod(const GameEntity& dungeonBoostersEntity);

}  // namespace BoostersExtension
