#include "app/components/components.h"
#include "framework/utils/list_controller.h"

void RegisterFrameworkComponents(ComponentRegistry& registry) { registry.Add<ListController>(); }
