// Timers stand still while the game is closed or paused. This lets them catch up in one go.
#pragma once

#include "base/date_time.h"
#include "ecs/fwd.h"

namespace OfflineTimeExtension {

// Seconds from then until now; negative when the clock was set back.
float GetOfflineTime(DateTime savedDate);
// Only moves the timers. Their systems act on them in the next step.
void AddOfflineTime(MetaContext& meta, float seconds);

}  // namespace OfflineTimeExtension
