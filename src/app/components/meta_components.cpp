#include "app/components/components.h"

void RegisterMetaComponents(ComponentRegistry&) {}
