/*
 * Lets templates name Init, which starts the game up, and GdprMenu.
 */
#include "app/components/components.h"
#include "core/init.h"
#include "framework/services/consent/gdpr_menu.h"

void RegisterCoreComponents(ComponentRegistry& registry) { registry.Add<Init, GdprMenu>(); }
