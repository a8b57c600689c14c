#include "app/components/components.h"
#include "core/effects/vfx_views.h"

void RegisterCombatComponents(ComponentRegistry& registry) { registry.Add<VFXView, DamageTextVfxView, PlayVFX>(); }
