/*
 * Takes a drop from rock to bag by the components it carries: with the spawn component it slides,
 * without it the magnet may add the collect component, and that one leads to flight, counting and
 * destruction. The changed bag then wakes the tracker, which refreshes the objective and calls the
 * rescue pod once the goal is met.
 */
#include "dungeon/ore/ore_systems.h"

#include "base/easing.h"
#include "base/math.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "dungeon/pods/pod_extensions.h"
#include "ecs/game.h"
#include "host/time.h"

namespace {

constexpr float kMagnetRadius = 2;
constexpr float kNearestRescue = 7;
constexpr float kFarthestRescue = 15;

double Goal(GameContext& game) { return game.dungeonEntity()->dungeonObjective().requiredAmount; }

// Strictly more than the goal: with a goal of 100, a bag of 100 still takes ore and one of 101
// does not.
bool IsBagFull(GameContext& game) { return PlayerBagExtensions::TotalOre(game) > Goal(game); }

}  // namespace

SpawnCollectableAnimationSystem::SpawnCollectableAnimationSystem(Contexts& contexts) : gameContext(contexts.game) {}

void SpawnCollectableAnimationSystem::Initialize() {
  drops =
      gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::CollectableProduct, GameMatcher::SpawnCollectableProduct));
}

void SpawnCollectableAnimationSystem::Execute() {
  constexpr float kSlideSeconds = Constants::ANIMATION::COLLECTABLE_SPAWN_DURATION;

  for (GameEntity& drop : drops.Snapshot()) {
    SpawnCollectableProductComponent& spawn = drop.spawnCollectableProduct();
    // The duration counts down, so progress is the part already used up. With a quarter of the
    // time left it is 0.75, which QuadOut turns into 0.9375. The clamp holds the drop at its start
    // while more than the full slide time remains.
    const float share = Easing::QuadOut(0, 1, Clamp01((kSlideSeconds - spawn.duration) / kSlideSeconds));
    drop.ReplacePosition(LerpUnclamped(spawn.startPosition, spawn.targetPosition, share));

    spawn.duration -= Time::FixedDelta();
    if (spawn.duration <= 0) drop.RemoveSpawnCollectableProduct();
  }
}

HeroCollectSystem::HeroCollectSystem(Contexts& contexts) : gameContext(contexts.game) {}

void HeroCollectSystem::Execute() {
  const GameEntityPtr hero = gameContext.heroEntity();
  if (!hero || !hero->hasPosition()) return;

  // Leaves out drops that are still sliding and those already drawn in, whose collect component
  // would otherwise be replaced on every run.
  const auto isResting = [](GameEntity& entity) {
    return entity.hasCollectableProduct() && !entity.hasSpawnCollectableProduct() &&
           !entity.hasCollectCollectableProduct() && !entity.isDestroyed();
  };
  for (const GameEntityPtr collectable :
       InputExtensions::GetObjects(hero->position().value, isResting, kMagnetRadius)) {
    collectable->ReplaceCollectCollectableProduct(hero, hero->creationIndex(), CollectableCollectSystem::kRecoil);
  }
}

EntityMatcher<GameEntity> CollectOreSystem::TypeMatcher() const { return GameMatcher::Ore; }

void CollectOreSystem::OnCollect(GameEntity& ore) {
  // Tested before the flight goes on, so a piece already in the air is let go when the bag fills.
  // Without the collect component it counts as resting again.
  if (IsBagFull(gameContext)) {
    ore.RemoveCollectCollectableProduct();
    ore.SetStorageFullToCollect(true);
    return;
  }
  if (!FlyToTarget(ore)) return;

  PlayerBagExtensions::AddToBag(gameContext, ore.collectableProduct().id,
                                SaturatingCast(ore.collectableProduct().amount));
  ore.SetDestroyed(true);
  GameServices::EffectHandler().PlayAudio(Constants::Effects::ORE_COLLECTED);
}

ObjectiveTrackerSystem::ObjectiveTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Bag.Added(), GameMatcher::Pod.Removed())),
      gameContext(contexts.game) {}

bool ObjectiveTrackerSystem::Filter(GameEntity& entity) {
  // Goal reads the dungeon entity without a check, so this test has to come before IsBagFull.
  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  if (!dungeon || !dungeon->isPlayableDungeon()) return false;

  // A bag that filled up while the landing pod was still there will not change again.
  return entity.hasBag() || IsBagFull(gameContext);
}

void ObjectiveTrackerSystem::Execute(const GameEntities&) {
  const double collected = PlayerBagExtensions::TotalOre(gameContext);
  const double goal = Goal(gameContext);
  gameContext.dungeonEntity()->ReplaceDungeonObjective(collected, goal);

  DungeonStats& stats = gameContext.dungeonStats().data;
  // Reaching the goal is not enough: the call waits while a pod is still there, and the flag keeps
  // later bag changes from calling a second one.
  if (collected < goal || gameContext.isPod() || stats.isRescuePodTrigerred) return;

  const Vector2 heroPosition = gameContext.heroEntity()->position().value;
  stats.isRescuePodTrigerred = true;
  PodExtensions::CreatePod(PodExtensions::GetRandomPosition(heroPosition, kFarthestRescue, kNearestRescue), false);
}
