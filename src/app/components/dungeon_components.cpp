#include "app/components/components.h"
#include "dungeon/joystick/joystick_panel.h"
#include "dungeon/pods/pod_indicator_view_model.h"
#include "dungeon/rocks/stone_controllers.h"
#include "dungeon/run/dungeon_view_controller.h"

void RegisterDungeonComponents(ComponentRegistry& registry) {
  registry.Add<GameElementViewController, DungeonViewController>();
  registry.Add<StoneType1Controller, StoneType2Controller, StoneType3Controller>();
  registry.Add<JoystickPanel, PodIndicatorViewModel>();
}
