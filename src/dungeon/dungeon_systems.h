// Every system of a dungeon run, in the order in which a step runs them. They are built once and
// outlive the runs: a run is a state of the game context, not a scene.
#pragma once

#include "ecs/fwd.h"

class DungeonSystems : public Feature {
 public:
  explicit DungeonSystems(Contexts& contexts);
};
