// The view of the mine itself: stretches the floor, and the walls that hold everyone in, to the map's size.
#pragma once

#include "dungeon/views/game_element_view_controller.h"

class DungeonViewController : public GameElementViewController {
 public:
  static void Describe(Description<DungeonViewController>& d);

  void RegisterListeners(GameEntity& entity) override;

 private:
  Ref<SceneObject> background;
  Ref<SceneObject> ground;
  Ref<SceneObject> groundPattern;
  Ref<SceneObject> bottomGround;
  Ref<SceneObject> colliders;
};
