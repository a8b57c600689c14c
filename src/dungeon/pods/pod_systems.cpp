/*
 * Brings pods down on a timer and sends them off again. While a pod carries the Landing flag, the
 * landing system advances its timer each step; passing one threshold clears the ground and shoves
 * enemies, once. A first-time pod then uses the same timer to create the hero and the drone and to
 * make the dungeon playable. The take-off system reacts to the TakeOff flag, and isPodLeftBefore
 * in the dungeon's stats decides whether a departure merely removes the pod or ends the run.
 */
#include "dungeon/pods/pod_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/collectables/collect_extensions.h"
#include "dungeon/context_ui/context_ui_extensions.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"
#include "host/random.h"
#include "host/time.h"

namespace {

using namespace Constants::Dungeon;
using UnitStatExtensions::StatOf;

// How a kind of pod comes down.
struct Landing {
  const char* sound;
  float volume;
  // Seconds on the pod's timer, counted from the start of the landing, not from the ground
  // contact.
  float touchDownTime;
  // Whole cells: off screen the area is walked cell by cell on the map.
  int clearRadius;
  int forceRadius;
  // The push at the centre of the blast; it fades in a straight line to zero at forceRadius.
  float forcePower;
};

constexpr Landing kPodLanding{
    Constants::Effects::BIG_POD_LAND, 0.3f, POD_LANDING_WAIT_TIME, POD_CLEAR_RADIUS, POD_FORCE_RADIUS, POD_FORCE_POWER};
constexpr Landing kBoosterPodLanding{Constants::Effects::BOOSTER_POD_LAND,
                                     1,
                                     BOOSTER_POD_LANDING_WAIT_TIME,
                                     BOOSTER_POD_CLEAR_RADIUS,
                                     BOOSTER_POD_FORCE_RADIUS,
                                     BOOSTER_POD_FORCE_POWER};

constexpr Vector3 kBlastOffset{0, 2, 0};
constexpr Vector2 kDroneOffsetFromHero{-2, -3};
constexpr Vector3 kBarOffset{0, 0.6f, 0};

// Seconds from the take-off.
constexpr float kLandingPodGone = 3.3f;
// Must stay below kRunWon, so that the hero has gone before the end of the dungeon is triggered.
constexpr float kHeroGone = 2;
constexpr float kRunWon = 3.5f;

// Anything without the Pod flag gets the booster values, which holds for the landing group because
// it admits only these two kinds.
const Landing& LandingOf(const GameEntity& pod) { return pod.isPod() ? kPodLanding : kBoosterPodLanding; }

bool CanBeHurt(const GameEntity& entity) { return entity.hasHealth() && !entity.isDestroyed(); }

// The player's upgraded values become the unit's base values, so that boosters build on them.
GameEntity& CreateUnit(GameContext& game, const std::string& prefab, Vector2 position, const MetaEntity& playerStats) {
  GameEntity& unit = game.CreateEntity();
  unit.AddPrefab(prefab);
  unit.AddPosition(ToVector3(position));
  unit.AddScale({1, 1, 1});
  unit.AddRotation({});
  unit.AddUniqueId(NewGuid());
  // The map has to exist before the loop below, which writes each base value into it.
  unit.AddUnitStats(MakeMap<StatAttribute, UnitStatData>());
  for (const auto& [type, stat] : Require(playerStats.unitStats().dict)) {
    UnitStatExtensions::SetBaseValue(unit.unitStats(), type, stat.GetFinalValue());
  }
  return unit;
}

}  // namespace

PodLandingSystem::PodLandingSystem(Contexts& contexts)
    : gameContext(contexts.game),
      metaContext(contexts.meta),
      landingPods(gameContext.GetGroup(
          GameMatcher::AllOf(GameMatcher::Landing).AnyOf(GameMatcher::Pod, GameMatcher::BoosterPod))),
      enemies(gameContext.GetGroup(GameMatcher::Enemy)) {}

void PodLandingSystem::Execute() {
  // Works on a snapshot because Disembark can clear the Landing flag, which takes the pod out of
  // the group during the loop.
  for (GameEntity& pod : landingPods.Snapshot()) {
    Land(pod);
    if (pod.isPod() && pod.podStats().data.isFirstTime) Disembark(pod);
  }
}

void PodLandingSystem::Land(GameEntity& pod) {
  const Landing& landing = LandingOf(pod);
  // The timer is zero only until the line below first advances it, so the sound starts once. This
  // needs pods to be created with a timer of exactly zero.
  if (pod.timer().value == 0) GameServices::EffectHandler().PlayAudio(landing.sound, landing.volume);

  pod.ReplaceTimer(pod.timer().value + Time::FixedDelta());
  // The timer goes on counting after the touch-down, since Disembark compares it with later
  // moments; isAreaCleared is what keeps the blast from repeating.
  if (pod.timer().value <= landing.touchDownTime || pod.podStats().data.isAreaCleared) return;

  ClearArea(pod);
  PushEntities(pod);
  pod.podStats().data.isAreaCleared = true;
  // PodViewController listens for this flag to switch on the walls of the pod.
  pod.SetLanded(true);
}

void PodLandingSystem::Disembark(GameEntity& pod) {
  // The timer stays past this threshold in the following steps, so the check for an existing hero
  // is what prevents a second one.
  if (pod.timer().value > POD_PLAYER_CREATE_WAIT_TIME && !gameContext.isHero()) {
    const Vector2 cabin = Vector2(pod.position().value) + Vector2{0, HERO_SPAWN_OFFSET};
    CreatePlayer(cabin);
    // With the cabin at (10, 20), the drone starts at (8, 17).
    CreateDrone(cabin + kDroneOffsetFromHero);
  }
  if (pod.timer().value > POD_SET_DUNGEON_PLAYABLE_WAIT_TIME && !DungeonExtensions::IsPlayable(gameContext)) {
    gameContext.dungeonEntity()->SetPlayableDungeon(true);
    // Without the flag the pod leaves the landing group, so neither its timer nor this method runs
    // for it any more.
    pod.SetLanding(false);
  }
}

// Has two ways to clear. On screen, things exist as entities and are killed by hits; elsewhere the
// rocks are mostly just map data, which is edited directly.
void PodLandingSystem::ClearArea(const GameEntity& pod) {
  const Vector2 center = pod.position().value;
  const int reach = LandingOf(pod).clearRadius;
  const auto radius = static_cast<float>(reach);

  if (DungeonExtensions::IsOnScreen(pod)) {
    for (const GameEntityPtr victim : InputExtensions::GetObjects(center, CanBeHurt, radius)) {
      // The damage is one more than the current health, so a victim with 40 health takes 41 and a
      // single hit is enough. The hero is spared.
      if (!victim->isHero())
        gameContext.CreateEntity().AddHit(pod.uniqueId().id, victim, victim->health().current + 1, 0);
    }
    return;
  }

  // Off screen, a hero inside the square leaves the whole area as it is. Both axes must be within
  // the radius: with a radius of 3, a hero 2 across and 4 up is outside and the clearing goes on.
  if (const GameEntityPtr hero = gameContext.heroEntity()) {
    const Vector2 distance = glm::abs(Vector2(hero->position().value) - center);
    if (distance.x <= radius && distance.y <= radius) return;
  }

  // Both corners are clamped to the map, so that no cell outside it is looked up. A centre at x =
  // 1 with a reach of 3 gives columns 0 to 4 instead of -2 to 4.
  const Vector2Int first = glm::max(Vector2Int(center) - reach, 0);
  const Vector2Int last =
      glm::min(Vector2Int(glm::floor(center + radius)), gameContext.dungeonEntity()->dungeonMap().size - 1);
  for (int x = first.x; x <= last.x; ++x) {
    for (int y = first.y; y <= last.y; ++y) ClearMapCell({x, y});
  }
}

void PodLandingSystem::ClearMapCell(Vector2Int cell) {
  using GridElementExtensions::kDungeonGrid, GridElementExtensions::kRockLayer;

  // A reference into the map, so the reset at the end empties the cell itself.
  std::optional<RockData>& rock = DungeonExtensions::RockAt(gameContext.dungeonEntity()->dungeonMap(), cell);
  if (!rock) return;

  // The edge of the area may reach into the window, where the entity knows better than the map.
  if (const GameEntityPtr streamed =
          ContextsExtensions::GetEntityAtGridCell(gameContext, kDungeonGrid, kRockLayer, cell)) {
    rock->remainingOre = streamed->remainingOre().amount;
    // Emptying the map cell alone would leave the visible rock standing.
    streamed->SetDestroyed(true);
  }

  const std::string& oreId = ConfigManager::GetConfig(rock->id)->rockConfig().oreId;
  // An empty oreId marks a rock without ore. Otherwise all that remains falls as one collectable,
  // unlike the single pieces a rock sheds while it is being mined.
  if (!oreId.empty())
    CollectExtensions::DropCollectable(oreId, static_cast<float>(rock->remainingOre), ToVector3(cell), false);
  // Comes last because the id and the remaining ore are read from the rock above.
  rock.reset();
}

void PodLandingSystem::PushEntities(const GameEntity& pod) {
  // The landing pod comes before the first enemy, and asking for the hundreds of rocks around it costs more than
  // the rest of its landing.
  if (enemies.empty() || !DungeonExtensions::IsOnScreen(pod)) return;

  const Vector3 center = pod.position().value + kBlastOffset;
  const auto radius = static_cast<float>(LandingOf(pod).forceRadius);
  // CanBeHurt is tested before the health is read, as it also makes sure that the entity has any.
  // Enemies at zero health that are not yet destroyed are left alone.
  const auto isLivingEnemy = [](GameEntity& entity) {
    return entity.isEnemy() && CanBeHurt(entity) && entity.health().current > 0;
  };

  for (const GameEntityPtr enemy : InputExtensions::GetObjects(center, isLivingEnemy, radius)) {
    // The centre lies two units above the pod's position, so an enemy 4 to the right of that
    // position is pushed along (4, -2), a little downward.
    const Vector3 away = enemy->position().value - center;
    const float distance = glm::length(away);
    // With a radius of 8, an enemy at a distance of 2 gets three quarters of the power.
    const float force = Lerp(LandingOf(pod).forcePower, 0.0f, distance / radius);
    Dbg::Log("{} {}", force, distance);
    enemy->ReplaceUnitPushing(Normalized(away), force, ENEMY_PUSH_DURATION);
  }
}

void PodLandingSystem::CreatePlayer(Vector2 pos) {
  GameEntity& hero = CreateUnit(gameContext, "Prefabs/Game/Hero", pos, *metaContext.heroStatsEntity());
  hero.SetHero(true);
  // Projectiles touch only targetable entities; the drone is not given this flag when it is
  // created.
  hero.SetTargetable(true);
  // Read after CreateUnit has set the base values. It serves as both current and maximum health,
  // so the hero starts unhurt.
  const double health = StatOf(hero, StatTypes::HEALTH);
  hero.AddHealth(health, health);
  ContextUIExtensions::AddContextUI(hero, "Prefabs/UI/ContextUIs/PlayerHealthBar");
  hero.AddContextUIAnchor(kBarOffset);
}

void PodLandingSystem::CreateDrone(Vector2 pos) {
  GameEntity& drone = CreateUnit(gameContext, "Prefabs/Game/Drone", pos, *metaContext.droneStatsEntity());
  drone.SetDrone(true);
  drone.AddVelocity(0, {});
  ContextUIExtensions::AddContextUI(drone, "Prefabs/UI/ContextUIs/DroneMagazineBar");
  drone.AddContextUIAnchor(kBarOffset);
  drone.AddMagazine(SaturatingCast(StatOf(drone, StatTypes::MAGAZINE_CAPACITY)));
  drone.SetTargeter(true);
  drone.AddAttacker(AttackerType::Ranged, static_cast<float>(StatOf(drone, StatTypes::ATTACK_RANGE)));
}

PodTakeOffSystem::PodTakeOffSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::TakeOff)), gameContext(contexts.game) {}

// A booster pod with the TakeOff flag is ignored here.
bool PodTakeOffSystem::Filter(GameEntity& entity) { return entity.isPod(); }

void PodTakeOffSystem::Execute(const GameEntities&) {
  GameServices::EffectHandler().PlayAudio(Constants::Effects::BIG_POD_TAKE_OFF);

  DungeonStats& stats = gameContext.dungeonStats().data;
  // The first departure just marks itself and lets the pod vanish after its animation; the branch
  // returns, so the hero and the run are untouched.
  if (!stats.isPodLeftBefore) {
    stats.isPodLeftBefore = true;
    gameContext.podEntity()->AddDestroyTimer(0, kLandingPodGone);
    return;
  }

  DungeonExtensions::DelayedCallInRun(gameContext, kHeroGone, [&game = gameContext] {
    // The hero is looked up when the call comes due, since it may no longer exist by then.
    if (const GameEntityPtr hero = game.heroEntity()) hero->SetDestroyed(true);
  });
  DungeonExtensions::DelayedCallInRun(gameContext, kRunWon, [&game = gameContext] {
    // Set ahead of the trigger, so that whatever handles the end already finds the run completed.
    game.dungeonStats().data.isDungeonCompleted = true;
    game.dungeonEntity()->SetTriggerDungeonEnd(true);
  });
}
