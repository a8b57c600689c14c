#include "app/components/components.h"

void RegisterFrameworkComponents(ComponentRegistry&) {}
