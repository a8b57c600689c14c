/*
 * Carries out the stat upgrades that the upgrade screen has paid for. The collector gathers stats
 * that have a level and the Upgrade mark; for each one Execute raises the level, rebuilds the
 * hero's and drone's numbers, and then reports the upgrade to analytics, sound and tutorial.
 */
#include "meta/stats/upgrade_stat_system.h"

#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"
#include "tutorial/tutorial_events.h"

UpgradeStatSystem::UpgradeStatSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(
          MetaMatcher::AllOf(MetaMatcher::Stat, MetaMatcher::Level, MetaMatcher::Upgrade))),
      metaContext(contexts.meta) {}

// Raising the level collects the stat again.
bool UpgradeStatSystem::Filter(MetaEntity& stat) { return stat.isUpgrade(); }

void UpgradeStatSystem::Execute(const MetaEntities& stats) {
  for (MetaEntity& stat : stats) {
    // The level must rise before CalculateStats and the analytics event, which both follow it: a
    // stat at level 3 is reported with 4. Clearing the mark lets Filter reject the stat when this
    // change collects it again.
    stat.ReplaceLevel(stat.level().value + 1);
    stat.SetUpgrade(false);
    CalculateStats();

    GameServices::AnalyticsHandler().SendUpgradeStatEvent(stat.uniqueId().id, stat.level().value);
    GameServices::EffectHandler().PlayAudio(Constants::Effects::STAT_UPGRADED);
    TutorialEvents::StatUpgraded.SendEvent();
  }
}

void UpgradeStatSystem::CalculateStats() {
  Dbg::Log("Recalculating stats");
  // Both entities are dereferenced, so they must exist by the time the system is initialised, not
  // just at the first upgrade.
  UnitStatExtensions::RecalculateStats(*metaContext.heroStatsEntity(), true);
  UnitStatExtensions::RecalculateStats(*metaContext.droneStatsEntity(), false);
}
