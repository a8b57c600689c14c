// A debugging aid, shown while DungeonStats::debugFollowing is set: prints the flow field's vector of its cell.
#pragma once

#include "dungeon/views/game_element_view_controller.h"

class WorldText;

class FlowFieldTileController : public GameElementViewController {
 public:
  static void Describe(Description<FlowFieldTileController>& d);

 private:
  void OnFrame() override;

  Ref<WorldText> text;
};
