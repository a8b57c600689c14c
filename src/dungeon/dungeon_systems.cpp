/*
 * Registers the systems of a run with the feature. The order of the calls is the order of
 * execution, so moving a line changes which state a system finds when its turn comes.
 */
#include "dungeon/dungeon_systems.h"

#include "dungeon/boosters/booster_systems.h"
#include "dungeon/combat/attack_systems.h"
#include "dungeon/combat/damage_systems.h"
#include "dungeon/combat/targeting_systems.h"
#include "dungeon/drone/drone_follow_system.h"
#include "dungeon/enemies/enemy_spawn_system.h"
#include "dungeon/enemies/enemy_systems.h"
#include "dungeon/flow_field/flow_field_system.h"
#include "dungeon/hero/hero_systems.h"
#include "dungeon/movement/move_system.h"
#include "dungeon/ore/ore_systems.h"
#include "dungeon/pods/pod_systems.h"
#include "dungeon/projectiles/projectile_systems.h"
#include "dungeon/rocks/rock_systems.h"
#include "dungeon/run/introduce_dungeon_system.h"
#include "dungeon/run/run_end_systems.h"
#include "ecs/game.h"

DungeonSystems::DungeonSystems(Contexts& contexts) {
  Add<IntroduceDungeonSystem>(contexts);
  Add<MoveSystem>(contexts);
  Add<DestroyTimerSystem>(contexts);
  Add<PodLandingSystem>(contexts);
  Add<PodTakeOffSystem>(contexts);
  Add<BoosterPodActivateSystem>(contexts);

  Add<HeroMovementSystem>(contexts);
  Add<HeroMineSystem>(contexts);
  Add<HeroCollectSystem>(contexts);
  Add<CameraHeroFollowSystem>(contexts);
  Add<RenderRocksSystem>(contexts);

  // Steers by the hero's position as the systems above have left it in this step.
  Add<DroneFollowSystem>(contexts);
  Add<ContructFlowFieldSystem>(contexts);
  // Spawning comes before moving, so a new enemy can get its direction in the step in which it
  // appears. The spawner also advances the run's duration: systems above it see the time of the
  // previous step, those below it the new one.
  Add<EnemySpawnSystem>(contexts);
  Add<EnemyMoveSystem>(contexts);
  Add<EnemyPushTimerSystem>(contexts);

  Add<DroneTargetingSystem>(contexts);
  Add<EnemyTargetingSystem>(contexts);
  Add<AttackingSystem>(contexts);
  Add<MeleeAttackSystem>(contexts);
  Add<RangedAttackSystem>(contexts);
  Add<ProjectileSystems>(contexts);

  Add<DamageSystem>(contexts);
  Add<HeroHealthSystem>(contexts);
  // Raises the kill count, so the systems below, down to objectives and rewards, run with this
  // step's kills included.
  Add<EnemyHealthSystem>(contexts);
  Add<RockHealthSystem>(contexts);

  Add<SpawnCollectableAnimationSystem>(contexts);
  Add<CollectOreSystem>(contexts);
  Add<CollectDungeonCurrencySystem>(contexts);
  Add<CollectBoosterSystem>(contexts);
  Add<DungeonBoostersTrackerSystem>(contexts);

  Add<ObjectiveTrackerSystem>(contexts);
  Add<DungeonRewardSystem>(contexts);
  Add<ExitDungeonSystem>(contexts);
}
