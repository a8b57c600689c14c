/*
 * Hooks a feature into the fixed update: Start appends the quest and cleanup systems after the
 * caller's own, initializes them all and registers Step. The destructor undoes this, unless Start
 * never ran or the services are already gone.
 */
#include "support/game/side_tree.h"

#include "ecs/contexts.h"
#include "ecs/meta_systems.h"
#include "ecs/quest_systems.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"

void SideTree::Start() {
  Contexts& contexts = Contexts::sharedInstance();
  Add<QuestEventSystems>(contexts);
  Add<MetaCleanupSystems>(contexts);
  Initialize();
  AppServices::Lifecycle().AddFixedUpdateListener({this, &SideTree::Step});
  isStarted = true;
}

SideTree::~SideTree() {
  if (!isStarted || AppServices::IsDestroyed()) return;
  AppServices::Lifecycle().RemoveFixedUpdateListener({this, &SideTree::Step});
  TearDown();
  DeactivateReactiveSystems();
}

void SideTree::Step() {
  Execute();
  Cleanup();
}
