/*
 * Adds no component: the body is empty and leaves its registry untouched.
 */
#include "app/components/components.h"

void RegisterDormantComponents(ComponentRegistry&) {}
