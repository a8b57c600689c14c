#include "app/components/components.h"

void RegisterCombatComponents(ComponentRegistry&) {}
