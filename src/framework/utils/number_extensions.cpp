/*
 * Shortens a number by finding its power of 1000 through logarithms, cutting the remainder to two
 * decimals and adding a suffix for the power.
 */
#include "framework/utils/number_extensions.h"

#include <cmath>

#include "base/math.h"
#include "base/number_format.h"

namespace {

constexpr const char* Units[] = {"", "k", "m", "b", "t"};
constexpr int CharA = 'a';
constexpr int kLetters = 26;
// 2300 / 1000 * 100 comes out just under 230.
constexpr double kFloatSlack = 1e-9;

// The five units cover magnitudes 0 to 4. After them come letter pairs: 5 gives "aa", 6 gives
// "ab", and 31 gives "ba", since 26 / 26 is 1 and 26 % 26 is 0.
std::string Suffix(int magnitude) {
  const int beyondUnits = magnitude - static_cast<int>(std::size(Units));
  if (beyondUnits < 0) return Units[magnitude];
  return {static_cast<char>(CharA + beyondUnits / kLetters), static_cast<char>(CharA + beyondUnits % kLetters)};
}

}  // namespace

std::string NumberExtensions::FormatNumber(double value, bool percentage) {
  if (percentage && value <= 1) return NumberFormat::Format(value / 100, "P1");
  // Below 1 the logarithm is negative or undefined, and Suffix must not get a negative index.
  if (value < 1 || !std::isfinite(value)) return NumberFormat::Format(value, "0");

  const int magnitude = static_cast<int>(std::log(value) / std::log(1000.0));
  // For 1239 the magnitude is 1, and 123.9 is cut to 123, giving 1.23.
  const double mantissa = std::floor(value / std::pow(1000.0, magnitude) * 100 + kFloatSlack) / 100;
  return NumberFormat::Format(mantissa, value > 999 ? "0.##" : "0") + Suffix(magnitude);
}

double NumberExtensions::Clamp(double val, double min, double max) { return ::Clamp(val, min, max); }
