/*
 * Makes the component types used in combat known to the registry that the caller passes in, from
 * effects and health bars to enemies, projectiles and boosters.
 */
#include "app/components/components.h"
#include "core/effects/vfx_views.h"
#include "dungeon/boosters/booster_pod_view_controller.h"
#include "dungeon/boosters/booster_view_models.h"
#include "dungeon/collectables/collectable_view_controller.h"
#include "dungeon/combat/unit_bars.h"
#include "dungeon/drone/drone_view_controller.h"
#include "dungeon/enemies/enemy_view_controller.h"
#include "dungeon/flow_field/flow_field_tile_controller.h"
#include "dungeon/projectiles/projectile_views.h"

// The types are template arguments, so a new combat component needs its header included above as
// well as its name in one of these lists.
void RegisterCombatComponents(ComponentRegistry& registry) {
  registry.Add<VFXView, DamageTextVfxView, PlayVFX>();
  registry.Add<ContextUIObject, ContextUIAnchorObject, HealthBarContextUIObject, MagazineContextUIObject>();
  registry.Add<DroneViewController, EnemyViewController, FlowFieldTileController>();
  registry.Add<ProjectileViewController, ScytheViewController>();
  registry
      .Add<CollectableViewController, BoosterPodViewController, DungeonBoostersViewModel, DungeonBoosterViewModel>();
}
