#include "app/components/components.h"

void RegisterTutorialComponents(ComponentRegistry&) {}
