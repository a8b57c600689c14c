#include "app/components/components.h"

void RegisterKitComponents(ComponentRegistry&) {}
