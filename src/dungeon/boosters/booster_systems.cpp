/*
 * Turns collected pieces and boosters into effects on the hero and the drone. Pieces that reach
 * their target add to a count on the dungeon boosters entity; that change wakes the tracker, which
 * spends the count on a pod near the hero. An activated pod applies its booster from config, while
 * a dropped booster applies the values on its own entity. Both ways share the helpers at the top,
 * where a health buff needs PostBoosterEffect after Buff.
 */
#include "dungeon/boosters/booster_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/game_services.h"
#include "dungeon/boosters/booster_extensions.h"
#include "dungeon/pods/pod_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "framework/utils/dbg.h"
#include "framework/utils/random_utils.h"
#include "host/random.h"

namespace {

constexpr float kNearestPod = 2;
constexpr float kFarthestPod = 7;
constexpr float kSecondsToPickEffect = 0.25f;
constexpr float kSecondsUntilPodIsGone = 3;

bool IsHeal(const BoosterComponent& booster) { return booster.type == StatTypes::HEAL.id; }

// The booster's value is a share of the maximum, not of the current health: at 40 of 100 a value
// of 0.3 gives 70. Nothing is capped here, so each caller decides whether to clamp.
double HealedHealth(const GameEntity& hero, const BoosterComponent& booster) {
  return hero.health().current + hero.health().max * booster.value;
}

void Buff(GameEntity& unit, const BoosterComponent& booster) {
  // Crit chance adds its value; the other types multiply by it, so theirs is a factor, such as 1.2
  // for a fifth more.
  const StatModifierType type =
      booster.type == StatTypes::CRIT_CHANCE.id ? StatModifierType::ADD : StatModifierType::MUL;
  UnitStatExtensions::AddBuff(unit.unitStats(), booster.type, {.type = type, .value = booster.value}, NewGuid());
  UnitStatExtensions::ApplyStats(unit);
}

// A larger maximum raises the hero's health by as much.
void PostBoosterEffect(GameEntity& hero, const std::string& boosterType) {
  if (boosterType != StatTypes::HEALTH.id) return;

  // Read after Buff, while the health component still holds the old maximum. For a hero at 60 of
  // 100 whose stat is now 120, health becomes 80 of 120.
  const double max = UnitStatExtensions::StatOf(hero, StatTypes::HEALTH);
  hero.ReplaceHealth(hero.health().current + (max - hero.health().max), max);
}

void LogCollected(const BoosterComponent& booster) {
  Dbg::Log("Booster collected: {} {}", booster.type, booster.value);
}

}  // namespace

EntityMatcher<GameEntity> CollectDungeonCurrencySystem::TypeMatcher() const { return GameMatcher::DungeonCurrency; }

void CollectDungeonCurrencySystem::OnCollect(GameEntity& piece) {
  // Runs in each step of the flight; the piece counts only in the step in which it arrives.
  if (!FlyToTarget(piece)) return;

  GameEntity& boosters = *gameContext.dungeonBoostersEntity();
  boosters.ReplacePiece(boosters.piece().value + piece.dungeonCurrency().value);
  piece.SetDestroyed(true);
  GameServices::EffectHandler().PlayAudio(Constants::Effects::XP_COLLECTED);
}

DungeonBoostersTrackerSystem::DungeonBoostersTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(
          GameMatcher::AllOf(GameMatcher::DungeonBoosters, GameMatcher::Piece, GameMatcher::Level))),
      gameContext(contexts.game) {}

void DungeonBoostersTrackerSystem::Execute(const GameEntities&) {
  const GameEntityPtr boosters = gameContext.dungeonBoostersEntity();
  const GameEntityPtr hero = gameContext.heroEntity();
  if (!boosters || !hero) return;

  // The price is read before the level goes up. With 12 pieces and 10 required the surplus is 2;
  // exactly 10 leaves 0 and still calls a pod.
  const int surplus = boosters->piece().value - BoostersExtension::GetRequiredPieceForNextBoosterPod(*boosters);
  if (surplus < 0) return;

  // Level before piece, so that whoever reacts to the piece, as DungeonBoostersViewModel does,
  // finds the new level on the entity. The replacements also wake this system again, which is how
  // a large surplus gets its next pod.
  boosters->ReplaceLevel(boosters->level().value + 1);
  boosters->ReplacePiece(surplus);

  const ConfigEntityPtr booster =
      RandomUtils::RandomElement(ConfigManager::GetConfig(ConfigMatcher::Booster).ToVector());
  const Vector2 position = PodExtensions::GetRandomPosition(hero->position().value, kFarthestPod, kNearestPod);
  PodExtensions::GenerateBoosterPod(position, booster->uniqueId().id);
}

BoosterPodActivateSystem::BoosterPodActivateSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::BoosterPod, GameMatcher::Activate))),
      gameContext(contexts.game) {}

// A pod may have changed since it was collected, so both conditions are checked again.
bool BoosterPodActivateSystem::Filter(GameEntity& entity) { return entity.hasBoosterPod() && entity.isActivate(); }

void BoosterPodActivateSystem::Execute(const GameEntities& pods) {
  for (GameEntity& pod : pods) {
    const std::string& boosterId = pod.boosterPod().boosterId;
    gameContext.dungeonStats().data.boosterList.push_back(boosterId);
    ApplyBooster(*ConfigManager::GetConfig(boosterId));

    GameServices::EffectHandler().PlayAudio(Constants::Effects::BOOSTER_COLLECTED);
    // The hero is looked up when the delay ends, not captured, because it may be gone a quarter of
    // a second later; then no effect is played.
    DungeonExtensions::DelayedCallInRun(gameContext, kSecondsToPickEffect, [&game = gameContext] {
      if (const GameEntityPtr hero = game.heroEntity())
        GameServices::VFX().Play(VFXData(Constants::PREFAB::BOOSTER_PICK_VFX, hero->position().value));
    });
    pod.AddDestroyTimer(0, kSecondsUntilPodIsGone);
  }
}

void BoosterPodActivateSystem::ApplyBooster(const ConfigEntity& boosterEntity) {
  const GameEntityPtr hero = gameContext.heroEntity();
  if (!hero) return;

  const BoosterComponent& booster = boosterEntity.booster();
  LogCollected(booster);
  if (IsHeal(booster)) {
    const double max = hero->health().max;
    // At 90 of 100 a value of 0.3 would give 120, which is cut to 100.
    hero->ReplaceHealth(Clamp(HealedHealth(*hero, booster), 0.0, max), max);
  } else {
    Buff(*hero, booster);
    if (const GameEntityPtr drone = gameContext.droneEntity()) Buff(*drone, booster);
    PostBoosterEffect(*hero, booster.type);
  }
  LogCollected(booster);
}

EntityMatcher<GameEntity> CollectBoosterSystem::TypeMatcher() const { return GameMatcher::Booster; }

void CollectBoosterSystem::OnCollect(GameEntity& boosterEntity) {
  if (!FlyToTarget(boosterEntity)) return;

  GameEntity& boosters = *gameContext.dungeonBoostersEntity();
  Require(boosters.collectedBoosters().values).push_back(boosterEntity.uniqueId().id);
  // The list was changed in place, which announces nothing; replacing the component with it tells
  // the listeners.
  boosters.ReplaceCollectedBoosters(boosters.collectedBoosters().values);
  ApplyBooster(boosterEntity);
  boosterEntity.SetDestroyed(true);
}

// Works on the entity's own booster component, which DropCollectable filled from the config. A
// hero must exist, and a booster that is not for the hero needs a drone too.
void CollectBoosterSystem::ApplyBooster(const GameEntity& boosterEntity) {
  const BoosterComponent& booster = boosterEntity.booster();
  GameEntity& hero = *gameContext.heroEntity();

  if (IsHeal(booster)) {
    hero.ReplaceHealth(HealedHealth(hero, booster), hero.health().max);
  } else if (booster.isForHero) {
    Buff(hero, booster);
    PostBoosterEffect(hero, booster.type);
  } else {
    Buff(*gameContext.droneEntity(), booster);
  }
  LogCollected(booster);
}
