#include "app/components/components.h"

void RegisterCoreComponents(ComponentRegistry&) {}
