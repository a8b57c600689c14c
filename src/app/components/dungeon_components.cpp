/*
 * Adds the components that show a run: controllers for the dungeon, pod, hero and rocks, the
 * joystick, and view models for ore and pods.
 */
#include "app/components/components.h"
#include "dungeon/hero/hero_views.h"
#include "dungeon/joystick/joystick_panel.h"
#include "dungeon/ore/ore_view_model.h"
#include "dungeon/pods/pod_indicator_view_model.h"
#include "dungeon/pods/pod_view_controller.h"
#include "dungeon/rocks/rock_view_controller.h"
#include "dungeon/rocks/stone_controllers.h"
#include "dungeon/run/dungeon_view_controller.h"

void RegisterDungeonComponents(ComponentRegistry& registry) {
  registry.Add<GameElementViewController, DungeonViewController, PodViewController>();
  registry.Add<HeroViewController, UnitView, HitTrigger>();
  // The stone types are separate classes, so a further class needs its own entry before a template
  // can name it.
  registry.Add<RockViewController, StoneType1Controller, StoneType2Controller, StoneType3Controller>();
  registry.Add<JoystickPanel, OreViewModel, PodIndicatorViewModel>();
}
