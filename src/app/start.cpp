#include "app/start.h"

#include "app/components/components.h"
#include "app/startup/startup_states.h"
#include "host/scene/scene.h"

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterFrameworkComponents(registry);
  RegisterCoreComponents(registry);
  RegisterKitComponents(registry);
  RegisterDungeonComponents(registry);
  RegisterCombatComponents(registry);
  RegisterMetaComponents(registry);
  RegisterShopComponents(registry);
  RegisterDormantComponents(registry);
  RegisterScreenComponents(registry);
  RegisterPopupComponents(registry);
  RegisterTutorialComponents(registry);
  RegisterDevtoolsComponents(registry);
}

void StartGame(const StartOptions&) {
  RegisterGameComponents(ComponentRegistry::Current());
  GuardStartup([] { Scene::Current().Load("Init"); });
}
