// The short form in which screens show numbers: 999, 1.23k, 4m, 5b, 6t, and then 1aa, 1ab and so on.
#pragma once

#include <string>

namespace NumberExtensions {

// From 1000 upward the two decimals are cut, not rounded, so that the player never sees more than there is.
std::string FormatNumber(double value, bool percentage = false);

double Clamp(double val, double min, double max);

}  // namespace NumberExtensions
