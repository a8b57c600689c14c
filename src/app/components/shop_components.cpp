#include "app/components/components.h"

void RegisterShopComponents(ComponentRegistry&) {}
