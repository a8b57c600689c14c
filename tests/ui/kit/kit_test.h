// The running game, with a canvas of its own in front on which a test puts what it needs.
#pragma once

#include "framework/ui/flying_object_module.h"
#include "host/scene/scene.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

class KitTest : public GameTest {
 protected:
  // Returns when the splash is gone.
  void StartKit() {
    Start();
    ASSERT_TRUE(RunUntil([] { return !Scene::Current().FindByName("Splash"); }));
    canvas = Spawn(R"({"Canvas": {}})");
  }
  SceneObject& Show(std::string_view json) { return Spawn(json, canvas); }

  static FlyingObjectModule& Flights() { return *UIManager::GetModule<FlyingObjectModule>(); }

  Player player;
  Ref<SceneObject> canvas;
};
