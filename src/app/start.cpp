#include "app/start.h"

#include "app/components/components.h"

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
  RegisterTutorialComponents(registry);
  RegisterDevtoolsComponents(registry);
}
