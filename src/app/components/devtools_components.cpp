#include "app/components/components.h"

void RegisterDevtoolsComponents(ComponentRegistry&) {}
