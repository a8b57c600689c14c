// The start-up state that builds the meta context: from the saved record, or as a new player from the
// configuration. What is never saved, the units' base stats and the events, is rebuilt either way.
#pragma once

#include "app/startup/startup_states.h"
#include "base/date_time.h"
#include "ecs/fwd.h"

struct MetaSaveData;

// Lets the game's timers catch up with the time since a save.
void ApplyOfflineTime(DateTime savedAt);

class LoadPlayerDataStartupState : public AbstractStartupState {
 public:
  LoadPlayerDataStartupState();

  void OnEnter() override;

 private:
  // A null record stands for a new player.
  void Load(const MetaSaveData* record);
  void InitializeSavedPlayer(const MetaSaveData& record);
  void InitializeNewPlayer();
  void InitializeCurrencies(const MetaSaveData* record);
  void SplashHack();
  void InitializeHeroAndDrone();
  void InitializeEvents();
  void InitializeWarehouse(const MetaSaveData* record);
  void InitializeOrders(const MetaSaveData* record);
  void InitializeWorlds();
  void InitializeStats(const MetaSaveData* record);

  bool HasMetaEntity(const ConfigEntity& config) const;

  MetaContext& metaContext;
};
