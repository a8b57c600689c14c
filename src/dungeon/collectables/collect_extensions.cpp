/*
 * Builds a collectable entity from its config: where it starts, where it comes to rest, how much
 * it carries and which kind it is. The kind's component decides which CollectableCollectSystem
 * flies it, and SpawnCollectableProduct holds that flight back for as long as the entity has it.
 */
#include "dungeon/collectables/collect_extensions.h"

#include "core/config/config_manager.h"
#include "dungeon/collectables/collectable_collect_system.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "host/random.h"

namespace {

constexpr float kSpreadRadius = 2.5f;
constexpr float kSpawnDelay = 0.5f;

float CarriedAmount(float amount) {
  constexpr auto kShare = static_cast<float>(CollectExtensions::MAX_COLLECTIBLE_AMOUNT);
  // 25 gives 2 + 1 = 3, 20 gives 2, 4 gives 1 and 0 gives 0.
  return std::floor(amount / kShare) + (std::fmod(amount, kShare) > 0 ? 1.0f : 0.0f);
}

}  // namespace

GameEntity& CollectExtensions::DropCollectable(const std::string& collectableId, float amount, Vector3 position,
                                               bool collectImmediately) {
  GameContext& game = Contexts::sharedInstance().game;
  const ConfigEntity& config = *ConfigManager::GetConfig(collectableId);
  const std::string& prefab = config.collectableConfig().collectPrefab;
  const Vector3 restingPlace = position + ToVector3(kSpreadRadius * Random::InsideUnitCircle());

  GameEntity& drop = game.CreateEntity();
  drop.AddPosition(position);
  drop.AddCollectableProduct(collectableId, CarriedAmount(amount));
  drop.AddPrefab(prefab);
  drop.AddSpawnCollectableProduct(position, restingPlace, SPREAD_DURATION, kSpawnDelay);
  drop.AddScale({1, 1, 1});
  drop.AddConfigId(collectableId);
  drop.AddUniqueId(NewGuid());

  const GameEntityPtr hero = game.heroEntity();
  // The creation index goes along so that the flight can check that its target is still this same
  // hero. Without a hero the drop is made all the same, but does not set off.
  if (collectImmediately && hero)
    drop.AddCollectCollectableProduct(hero, hero->creationIndex(), CollectableCollectSystem::kRecoil);

  drop.SetOre(config.isOre());
  if (config.hasDungeonCurrency()) drop.AddDungeonCurrency(config.dungeonCurrency().value);
  if (config.hasBooster()) drop.AddBooster(config.booster().type, config.booster().value, config.booster().isForHero);
  return drop;
}
