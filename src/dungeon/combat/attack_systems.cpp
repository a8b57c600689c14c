/*
 * Turns targets into damage in two stages joined by the Attacked flag. The cycle raises the flag,
 * spends a shot and starts the timers; the melee and ranged systems react to the flag, pick their
 * own units by attacker type, lower it and create a hit or a bolt. While the flag is up, the cycle
 * starts no further attack for that unit. A wait is worked out from the stats once, when it
 * begins, so a later change of speed affects the next wait and not the running one.
 */
#include "dungeon/combat/attack_systems.h"

#include <limits>

#include "base/math.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/combat/targeting_systems.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/game.h"
#include "framework/utils/random_utils.h"
#include "host/random.h"
#include "host/time.h"

using UnitStatExtensions::StatOf;

namespace {

constexpr float kBoltRadius = 0.1f;
constexpr float kBoltSpeed = 25;
constexpr float kBoltLifetime = 10;
// Added beyond the target point along the line of fire: a target 5 away gives a path of 35.
constexpr float kBoltOvershoot = 30;

// Divides a wait by a speed: 2 seconds at speed 4 take 0.5. Testing for 0 first also keeps 0 / 0,
// which is NaN, out of the timers.
float SpedUp(float seconds, const GameEntity& unit, const StatAttribute& speedStat) {
  const auto speed = static_cast<float>(StatOf(unit, speedStat));
  return speed == 0 ? std::numeric_limits<float>::infinity() : seconds / speed;
}

// Enemies skip the fire rate, so a 0 there cannot stall them. For others both speeds count: 1
// second at attack speed 2 and fire rate 2 becomes 0.25.
float CooldownSeconds(const GameEntity& unit) {
  const float seconds = SpedUp(static_cast<float>(StatOf(unit, StatTypes::ATTACK_TIME)), unit, StatTypes::ATTACK_SPEED);
  return unit.isEnemy() ? seconds : SpedUp(seconds, unit, StatTypes::FIRE_RATE);
}

// Crit damage is a multiplier: damage 10 with crit damage 1.5 deals 15. The strict comparison
// means that a chance of 0 gives no crit even on a roll of 0.
double RollDamage(const GameEntity& attacker) {
  const double damage = StatOf(attacker, StatTypes::DAMAGE);
  const bool isCritical = RandomUtils::Random().NextDouble() < StatOf(attacker, StatTypes::CRIT_CHANCE);
  return isCritical ? damage * StatOf(attacker, StatTypes::CRIT_DAMAGE) : damage;
}

// The flag is tested anew because it may have been lowered since the unit was collected.
bool HasAttacked(const GameEntity& unit, AttackerType type) {
  return unit.isAttacked() && unit.hasAttacker() && unit.attacker().type == type;
}

bool HasLivingTarget(const GameEntity& unit) { return unit.hasTarget() && TargetExtensions::IsValid(unit.target()); }

// Rocks pass this test too, since it exempts only the hero and the drone.
bool StopsDroneBolt(GameEntity& entity) { return !entity.isHero() && !entity.isDrone(); }

bool StopsEnemyBolt(GameEntity& entity) { return !entity.isEnemy(); }

}  // namespace

AttackingSystem::AttackingSystem(Contexts& contexts) : gameContext(contexts.game) {}

void AttackingSystem::Initialize() {
  attackers = gameContext.GetGroup(GameMatcher::Attacker.NoneOf(GameMatcher::Died));
}

void AttackingSystem::Execute() {
  // Outside play the timers stand still as well, and go on from where they stopped.
  if (!DungeonExtensions::IsPlayable(gameContext)) return;

  for (GameEntity& unit : attackers.Snapshot()) {
    // The reload goes first. The last shot of a magazine starts both timers, and the cooldown does
    // not run until the reload is over, so 2 seconds of reload and 0.5 of cooldown make 2.5.
    if (IsReloading(unit)) {
      Reload(unit);
    } else if (unit.hasAttackingTimer()) {
      CoolDown(unit);
    } else if (!unit.isAttacked() && HasLivingTarget(unit) && unit.target().entity->isTargetable()) {
      StartAttack(unit);
    }
  }
}

bool AttackingSystem::IsReloading(const GameEntity& unit) { return unit.hasMagazine() && unit.hasMagazineTimer(); }

// Uses the stats of the moment, so during a reload it can differ from the length the timer began
// with.
float AttackingSystem::ReloadSeconds(const GameEntity& unit) {
  return SpedUp(static_cast<float>(StatOf(unit, StatTypes::RELOAD_DURATION)), unit, StatTypes::RELOAD_SPEED);
}

void AttackingSystem::Reload(GameEntity& unit) {
  // Replaced rather than changed in place, because the magazine's bar listens to this timer.
  unit.ReplaceMagazineTimer(unit.magazineTimer().value - Time::FixedDelta());
  if (unit.magazineTimer().value > 0) return;

  unit.RemoveMagazineTimer();
  // The capacity is read as the reload ends, so a change made during it already counts.
  unit.ReplaceMagazine(SaturatingCast(StatOf(unit, StatTypes::MAGAZINE_CAPACITY)));
}

void AttackingSystem::CoolDown(GameEntity& unit) {
  float& timer = unit.attackingTimer().timer;
  timer -= Time::FixedDelta();  // In place: nothing listens to the countdown.
  if (timer <= 0) unit.RemoveAttackingTimer();
}

void AttackingSystem::StartAttack(GameEntity& unit) {
  unit.SetAttacked(true);
  // Adding is right here: Execute comes this way only when the unit has no attacking timer and is
  // not reloading.
  unit.AddAttackingTimer(CooldownSeconds(unit));
  if (!unit.hasMagazine()) return;

  // The shot is spent at the start of the attack, even if the target is gone before the hit is
  // made. With 1 left the count falls to 0 and the reload begins at once.
  unit.ReplaceMagazine(unit.magazine().value - 1);
  if (unit.magazine().value <= 0) unit.AddMagazineTimer(ReloadSeconds(unit));
}

MeleeAttackSystem::MeleeAttackSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Attacked)), gameContext(contexts.game) {}

bool MeleeAttackSystem::Filter(GameEntity& entity) { return HasAttacked(entity, AttackerType::Melee); }

void MeleeAttackSystem::Execute(const GameEntities& attackers) {
  for (GameEntity& attacker : attackers) {
    // Lowered before the target is checked: left up on a unit whose target has gone, the flag
    // would keep the cycle from starting another attack.
    attacker.SetAttacked(false);
    attacker.SetHitAnimation(false);
    if (!HasLivingTarget(attacker)) continue;

    // The distance is not measured again, so a target that has just stepped out of reach is still
    // hit.
    gameContext.CreateEntity().AddHit(attacker.uniqueId().id, attacker.target().entity, RollDamage(attacker), 0);
  }
}

RangedAttackSystem::RangedAttackSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Attacked)) {}

bool RangedAttackSystem::Filter(GameEntity& entity) { return HasAttacked(entity, AttackerType::Ranged); }

void RangedAttackSystem::Execute(const GameEntities& attackers) {
  for (GameEntity& attacker : attackers) {
    attacker.SetAttacked(false);
    if (!HasLivingTarget(attacker)) continue;

    // Position and damage are fixed at the shot: the bolt keeps to its line when the target moves,
    // and a crit is decided before it lands.
    CreateProjectile(attacker, attacker.position().value, attacker.target().entity->position().value,
                     RollDamage(attacker));
    if (attacker.isDrone()) GameServices::EffectHandler().PlayAudio(Constants::Effects::DRONE_SHOOTING);
  }
}

GameEntity& RangedAttackSystem::CreateProjectile(const GameEntity& shooter, Vector3 startPosition,
                                                 Vector3 targetPosition, double damage, int chain,
                                                 const SharedList<std::string>& ignoreList) {
  GameEntity& bolt = Contexts::sharedInstance().game.CreateEntity();
  bolt.AddProjectile(damage, kBoltRadius, kBoltRadius, /*destroyOnHit=*/true, /*useOwnerDamage=*/false);
  bolt.AddProjectileLifetime(kBoltLifetime);
  // From (0, 0) at a target at (3, 4) the direction is (0.6, 0.8), so the path ends at (21, 28).
  bolt.AddLinearProjectile(startPosition, targetPosition + kBoltOvershoot * Normalized(targetPosition - startPosition),
                           kBoltSpeed);
  bolt.AddPrefab("Prefabs/Game/Projectiles/Arrow");
  bolt.AddPosition(startPosition);
  bolt.AddUniqueId(NewGuid());
  bolt.AddProjectileOwner(shooter.uniqueId().id, chain, ignoreList);

  if (shooter.isDrone()) {
    bolt.AddProjectileCheck(StopsDroneBolt);
  } else if (shooter.isEnemy()) {
    bolt.AddProjectileCheck(StopsEnemyBolt);
  }
  return bolt;
}
