// The scene components that templates may name, in one list an area:
//   registry.Add<HeroView, DroneView>();
#pragma once

#include "host/scene/component_registry.h"

// A registration function fills the registry it is handed and returns nothing. To let templates
// name a new component, include its header in its area's .cpp file and list the type in the Add
// call there.
void RegisterFrameworkComponents(ComponentRegistry& registry);
void RegisterCoreComponents(ComponentRegistry& registry);
void RegisterKitComponents(ComponentRegistry& registry);
void RegisterDungeonComponents(ComponentRegistry& registry);
void RegisterCombatComponents(ComponentRegistry& registry);
void RegisterMetaComponents(ComponentRegistry& registry);
void RegisterShopComponents(ComponentRegistry& registry);
void RegisterScreenComponents(ComponentRegistry& registry);
void RegisterPopupComponents(ComponentRegistry& registry);
void RegisterTutorialComponents(ComponentRegistry& registry);
void RegisterDevtoolsComponents(ComponentRegistry& registry);
