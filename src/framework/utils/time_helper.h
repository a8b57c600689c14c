// Durations as screens show them, and seconds since 1970.
#pragma once

#include <cstdint>
#include <string>

#include "base/date_time.h"

namespace TimeHelper {

DateTime EpochStart();

// A clock with as many fields as it needs: "07", "01:05", "01:00:00", "1:01:01:01".
std::string FormatTime(double seconds);
// The `detailDepth` largest units that are not zero: "1h 2m". Empty when no time is left.
std::string FormatTimeChars(double seconds, bool showDays, int detailDepth);

bool IsSecondChanged(float oldValue, float newValue);
bool IsSecondChanged(double oldValue, double newValue);

DateTime FromEpoch(int64_t epoch);
// Stops at the limits of 32 bits.
int64_t ToEpoch(DateTime time);

}  // namespace TimeHelper
