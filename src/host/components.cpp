#include "host/scene/component_registry.h"

void RegisterHostComponents(ComponentRegistry& registry) { registry.Add<SceneComponent>(); }
