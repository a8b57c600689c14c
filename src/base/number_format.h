// Numbers as text, the same on every device: a point before the decimals and a comma between thousands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date_time.h"

namespace NumberFormat {

// The shortest text that reads back as the same number: "0.1", "3", "1E+15", "1E-05", "NaN", "-Infinity".
std::string Shortest(double value);
std::string Shortest(float value);

// Writes a number by a pattern; halves round away from zero, and what rounds to zero has no sign.
//   A letter and a precision: "F2" fixed, "N0" with thousands, "P1" percent, "D2" padded integer, "X4" hexadecimal,
//   "E3" scientific, "G" or "R" or an empty pattern the shortest text. An unknown letter throws std::invalid_argument.
//   A picture: "0" is a digit, "#" a digit if needed, with "." "," "%", literals, and up to three sections for
//   positive, negative and zero: "0.##", "00", "#,##0", "+0;-0;0".
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
std::string Format(int64_t value, std::string_view pattern);
inline std::string Format(int value, std::string_view pattern) { return Format(int64_t{value}, pattern); }

using Argument = std::variant<std::string, bool, int64_t, float, double, DateTime, TimeSpan>;

// Fills "{index[,width][:pattern]}" holes; "{{" and "}}" stand for braces and a negative width pads on the right. A
// malformed hole or an index without an argument throws std::invalid_argument.
std::string Composite(std::string_view format, const std::vector<Argument>& arguments);

}  // namespace NumberFormat
