/*
 * Carries a run from its end flag back to the home screen. TriggerDungeonEnd on the dungeon entity
 * makes DungeonRewardSystem settle the result and queue the popup steps, and the last queued step
 * sets ExitDungeon on that same entity. This flag wakes ExitDungeonSystem, which shows the home
 * screen, sends the analytics event and flags the run's entities destroyed. Code that sets
 * ExitDungeon directly skips the reward.
 */
#include "dungeon/run/run_end_systems.h"

#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/game.h"
#include "framework/actions/popup_actions.h"
#include "framework/actions/simple_actions.h"
#include "framework/ui/ui_control_module.h"
#include "framework/utils/dbg.h"
#include "ui/kit/ui_views.h"
#include "ui/meta_screen/meta_screen_extensions.h"

DungeonRewardSystem::DungeonRewardSystem(Contexts& contexts)
    : ReactiveSystem(
          contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::Dungeon, GameMatcher::TriggerDungeonEnd))),
      gameContext(contexts.game),
      metaContext(contexts.meta) {}

bool DungeonRewardSystem::Filter(GameEntity& entity) { return entity.hasDungeon() && entity.isTriggerDungeonEnd(); }

void DungeonRewardSystem::Execute(const GameEntities&) {
  DungeonStats& stats = gameContext.dungeonStats().data;
  stats.endType = stats.isDungeonCompleted ? "completed" : "failed";
  if (stats.isDungeonCompleted) {
    // The bag belongs to the run, so its ore is copied to the meta context now, ahead of the popup
    // and the exit.
    for (const auto& [oreId, count] : Require(gameContext.bag().ores))
      PlayerBagExtensions::AddToBag(metaContext, oreId, count);
  }

  ActionQueue& queue = GameServices::ActionQueue().DefaultQueue();
  queue.Push<ShowPopupAction>(UIViews::Popup::CompleteDungeon.ID());
  queue.Push<WaitForClosePopupAction>(UIViews::Popup::CompleteDungeon.ID());
  // The callback runs only after the popup steps, so it holds the entity by a reference that turns
  // null once the entity is gone.
  queue.Push<CallbackAction>([run = GameEntityRef(gameContext.dungeonEntity())] {
    if (run) run->SetExitDungeon(true);
    return true;
  });
}

ExitDungeonSystem::ExitDungeonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::Dungeon, GameMatcher::ExitDungeon))),
      gameContext(contexts.game) {}

bool ExitDungeonSystem::Filter(GameEntity& entity) { return entity.hasDungeon() && entity.isExitDungeon(); }

void ExitDungeonSystem::Execute(const GameEntities&) {
  UIBasePanels::Show(Constants::PanelBase::MAIN, /*showImmediately=*/true);
  Dbg::Log("Base panels loaded{}", "Main");
  MetaScreenExtensions::Show(/*moveToHome=*/true, /*animated=*/false);
  GameServices::AnalyticsHandler().SendMineEndEvent();

  // The camera is spared, and an entity without a UniqueId is not touched.
  for (GameEntity& entity : gameContext.GetEntities(GameMatcher::UniqueId.NoneOf(GameMatcher::Camera))) {
    entity.SetDestroyed(true);
  }
}
