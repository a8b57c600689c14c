/*
 * Fills the meta context with the player, from the save or, without one, from the configuration's
 * starting values. OnEnter checks the configuration and the save, then gives Load a pointer to the
 * record, which is null for a new player. Currencies and stats are first restored from the save
 * and then completed from the configuration, with HasMetaEntity telling what is already there, so
 * the restoring has to come first. Succeed is called or scheduled midway through Load, not at its
 * end.
 */
#include "app/startup/player_data.h"

#include <fmt/format.h>

#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "core/save/meta_save_data.h"
#include "core/save/save_check.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/log.h"
#include "host/random.h"
#include "host/time.h"
#include "meta/player/offline_time_extensions.h"

using EntitySerializationExtensions::DeserializeGroup;

namespace {

constexpr const char* kHeroId = "hero_1";
constexpr const char* kDroneId = "drone_1";
constexpr const char* kFirstDungeonId = "dungeon_1";

// After a quick start the splash stays a moment longer, so that it does not just flash by.
constexpr double kQuickStartSeconds = 3.25;
constexpr float kSplashDelaySeconds = 0.35f;

// A type of its own, so that OnEnter can tell a fault of the configuration from one of the save.
struct MissingConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An id that exists but belongs to another kind of entry is refused too, so callers may then read
// that kind's component unchecked.
void RequireConfig(const std::string& id, const EntityMatcher<ConfigEntity>& kind) {
  if (ConfigManager::HasConfig(id) && kind.Matches(*ConfigManager::GetConfig(id))) return;
  throw MissingConfigError(fmt::format("The configuration has no \"{}\"", id));
}

// The data of a newer or modded install may lack what an older save holds. The code names none of it
// (the configuration check makes sure of those), so it goes, and the log says what went.
void DropUnconfigured(const MetaEntities& saved, std::string_view kind) {
  // Each id is noted before Destroy, while the entity still has it. Destroyed entities stay in the
  // caller's list, where isEnabled tells them apart.
  std::vector<std::string> dropped;
  for (MetaEntity& entity : saved) {
    if (ConfigManager::HasConfig(entity.uniqueId().id)) continue;
    dropped.push_back(entity.uniqueId().id);
    entity.Destroy();
  }
  if (!dropped.empty()) {
    Log::Warning(fmt::format("The save holds {} that the data lacks, and they are dropped: {}", kind,
                             Text::Join(dropped, ", ")));
  }
}

// Taken from the configuration rather than the save, so a change in the data reaches older saves.
// The currency must have a config, as it is not checked here.
void InitializeCurrency(MetaEntity& currency) {
  currency.SetCurrencyRechargable(ConfigManager::GetConfig(currency.uniqueId().id)->hasCurrencyRechargeConfig());
}

// The empty map has to be added before the base values can be set in it, and ApplyStats runs once
// they are all in.
void SetBaseStats(MetaEntity& unit, const std::string& configId) {
  unit.AddUnitStats(MakeMap<StatAttribute, UnitStatData>());
  for (const auto& [attribute, value] : ConfigManager::GetConfig(configId)->heroConfig().baseStats) {
    UnitStatExtensions::SetBaseValue(unit.unitStats(), attribute, value);
  }
  UnitStatExtensions::ApplyStats(unit);
}

}  // namespace

void ApplyOfflineTime(DateTime savedAt) {
  OfflineTimeExtension::AddOfflineTime(Contexts::sharedInstance().meta, OfflineTimeExtension::GetOfflineTime(savedAt));
}

LoadPlayerDataStartupState::LoadPlayerDataStartupState() : metaContext(Contexts::sharedInstance().meta) {}

void LoadPlayerDataStartupState::OnEnter() {
  // Declared outside the try, so that the catch can tell whether a save had been read when the
  // fault came.
  std::optional<MetaSaveData> record;
  try {
    RequireConfig(kHeroId, ConfigMatcher::HeroConfig);
    RequireConfig(kDroneId, ConfigMatcher::HeroConfig);
    RequireConfig(kFirstDungeonId, ConfigMatcher::DungeonConfig);
    record = GameServices::Save().LoadMeta();
    if (record) CheckMetaSave(*record);
    Load(record ? &*record : nullptr);
  } catch (const std::exception& error) {
    // The game may have been started by now, with half of the player missing.
    GameServices::Save().DisableSaving();
    // These two errors already say what is wrong and pass on unchanged. Another fault is put down
    // to the record if one was read; without one, as when LoadMeta itself throws, it also passes
    // on as it is.
    const bool isTold = dynamic_cast<const MissingConfigError*>(&error) || dynamic_cast<const SpoiltSave*>(&error);
    if (record && !isTold) throw UnreadableRecord(MetaSaveData::kKey, error);
    throw;
  }
}

void LoadPlayerDataStartupState::Load(const MetaSaveData* record) {
  InitializeCurrencies(record);
  if (record) {
    InitializeSavedPlayer(*record);
  } else {
    InitializeNewPlayer();
  }

  SplashHack();

  InitializeHeroAndDrone();
  InitializeEvents();
  InitializeWarehouse(record);
  InitializeOrders(record);
  InitializeWorlds();
  InitializeStats(record);
  if (record) ApplyOfflineTime(record->date);
}

void LoadPlayerDataStartupState::InitializeSavedPlayer(const MetaSaveData& record) {
  metaContext.SetPlayerMetrics(record.playerMetricsData.value_or(SavedPlayerMetrics()));
  // A saved level below 1 is raised: 0 becomes 1, while 7 stays 7.
  metaContext.SetPlayerLevel(std::max(record.playerLevel, 1));
  record.shopData.value_or(ShopData()).Load();

  DropUnconfigured(DeserializeGroup(metaContext, record.items), "items");
}

void LoadPlayerDataStartupState::InitializeNewPlayer() {
  metaContext.SetPlayerMetrics({.userName = fmt::format("Player_{}", Random::Range(1000, 9999))});
  metaContext.SetPlayerLevel(1);
  ShopData().Load();
}

// If the data lists three currencies and the save holds two of them, those keep their saved
// amounts and the third starts with its initialAmount. A new player gets all three that way.
void LoadPlayerDataStartupState::InitializeCurrencies(const MetaSaveData* record) {
  if (record) {
    const MetaEntities saved = DeserializeGroup(metaContext, record->currencies);
    DropUnconfigured(saved, "currencies");
    for (MetaEntity& currency : saved) {
      // A dropped currency has no config for InitializeCurrency to read.
      if (currency.isEnabled()) InitializeCurrency(currency);
    }
  }

  for (ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::CurrencyConfig)) {
    if (HasMetaEntity(config)) continue;

    MetaEntity& currency = metaContext.CreateEntity();
    currency.AddUniqueId(config.uniqueId().id);
    currency.AddCurrency(config.currencyConfig().initialAmount);
    InitializeCurrency(currency);
  }
}

// Reached 2 seconds after the application's start, it calls Succeed 0.35 seconds later; reached at
// 4 seconds, past the limit of 3.25, it calls it at once, before the hero, the orders and the
// stats are set up.
void LoadPlayerDataStartupState::SplashHack() {
  if (Time::RealtimeSinceStart() >= kQuickStartSeconds) {
    Succeed();
    return;
  }
  AppServices::Lifecycle().DelayedCall(kSplashDelaySeconds, {this, [this] { Succeed(); }});
}

// Both are made anew at each start from their configs, whose presence OnEnter has checked. Nothing
// of them is read from the record here.
void LoadPlayerDataStartupState::InitializeHeroAndDrone() {
  MetaEntity& hero = metaContext.CreateEntity();
  hero.SetHeroStats(true);
  SetBaseStats(hero, kHeroId);

  MetaEntity& drone = metaContext.CreateEntity();
  drone.SetDroneStats(true);
  SetBaseStats(drone, kDroneId);
}

void LoadPlayerDataStartupState::InitializeEvents() {
  for (ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::EventConfig)) {
    if (HasMetaEntity(config)) continue;

    const std::string& id = config.uniqueId().id;
    MetaEntity& event = metaContext.CreateEntity();
    event.AddUniqueId(id);
    event.AddConfigId(id);
    event.SetLocked(true);
    event.AddEvent(id);
  }
}

void LoadPlayerDataStartupState::InitializeWarehouse(const MetaSaveData* record) {
  metaContext.SetBag(record && record->bag ? record->bag : MakeMap<std::string, int>());
}

// A current dungeon that came with the save is kept with its objective. Otherwise the first
// dungeon becomes current, and an objective left without a dungeon is removed before the new one
// is added.
void LoadPlayerDataStartupState::InitializeOrders(const MetaSaveData* record) {
  if (record) {
    DeserializeGroup(metaContext, record->orders);
    DeserializeGroup(metaContext, record->dungeonsInfo);
  }
  if (metaContext.hasCurrentDungeon()) return;

  metaContext.SetCurrentDungeon(kFirstDungeonId);
  if (metaContext.hasOrderObjective()) metaContext.RemoveOrderObjective();
  metaContext.currentDungeonEntity()->AddOrderObjective(
      0, ConfigManager::GetConfig(kFirstDungeonId)->dungeonConfig().requiredOrders);
}

// Relies on the order in which the dungeons are listed. If four of them name no world, A, none and
// B, the first is left out, A gets the second and third, and B the fourth. The ids are appended to
// the loaded configuration itself, so a second pass over it would list them twice.
void LoadPlayerDataStartupState::InitializeWorlds() {
  // A dungeon that names no world belongs to that of the dungeon before it.
  std::string worldId;
  for (ConfigEntity& dungeon : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    if (!dungeon.dungeonConfig().worldId.empty()) worldId = dungeon.dungeonConfig().worldId;
    if (worldId.empty()) continue;

    RequireConfig(worldId, ConfigMatcher::WorldConfig);
    ConfigManager::GetConfig(worldId)->worldConfig().dungeonIds.push_back(dungeon.uniqueId().id);
  }
}

// Saved stats keep their level; one that the save lacks starts at level 1, with its hero and drone
// flags copied from the config.
void LoadPlayerDataStartupState::InitializeStats(const MetaSaveData* record) {
  if (record) DeserializeGroup(metaContext, record->stats);

  for (ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::StatConfig)) {
    if (HasMetaEntity(config)) continue;

    MetaEntity& stat = metaContext.CreateEntity();
    stat.AddUniqueId(config.uniqueId().id);
    stat.SetStat(true);
    stat.SetHeroStat(config.isHeroStat());
    stat.SetDroneStat(config.isDroneStat());
    stat.AddLevel(1);
  }
}

// Looks through the whole meta context whatever the entity's kind, so an id shared by, say, an
// item and a stat would keep the stat from being made.
bool LoadPlayerDataStartupState::HasMetaEntity(const ConfigEntity& config) const {
  return ContextsExtensions::GetEntityWithUniqueId(metaContext, config.uniqueId().id) != nullptr;
}
