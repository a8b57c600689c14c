/*
 * Sets the analytics payloads, shows the home screen and its main panel, then decides whether to
 * send the player into a dungeon. The services must be registered by then.
 */
#include "app/initialize_game_system.h"

#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/ui/ui_control_module.h"
#include "framework/utils/dbg.h"
#include "tutorial/tutorial_service.h"
#include "ui/meta_screen/meta_screen_extensions.h"

InitializeGameSystem::InitializeGameSystem(Contexts& contexts)
    : gameContext(contexts.game), metaContext(contexts.meta) {}

void InitializeGameSystem::Initialize() {
  GameServices::AnalyticsHandler().SetPayloads();
  Log::Info(fmt::format("Tutorial Status: {0}", GameServices::Tutorial().IsEnabled() ? "True" : "False"));

  MetaScreenExtensions::Show(/*moveToHome=*/true, /*animated=*/false);
  UIBasePanels::Show(Constants::PanelBase::MAIN, /*showImmediately=*/true);
  Dbg::Log("Base panels loaded{}", "Main");

  // A dungeon already in the game context also stops here, so that a second is not introduced over
  // it.
  if (GameServices::Tutorial().IsFlowCompleted(TutorialIds::kIntroduction) || gameContext.hasDungeon()) return;
  // Only asks for the dungeon, by an entity that carries the current dungeon's id; nothing is
  // opened on this line.
  gameContext.CreateEntity().AddIntroduceDungeon(metaContext.currentDungeon().id);
}
