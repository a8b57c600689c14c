#include "app/components/components.h"

void RegisterScreenComponents(ComponentRegistry&) {}
