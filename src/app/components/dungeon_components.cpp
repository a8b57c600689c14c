#include "app/components/components.h"

void RegisterDungeonComponents(ComponentRegistry&) {}
