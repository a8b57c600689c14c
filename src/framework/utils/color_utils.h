// Colours as hexadecimal text without a leading "#".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/color.h"

namespace ColorUtils {

struct ByteColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
};

// RRGGBBAA in upper case.
std::string ColorToHex(ByteColor color);
// The alpha is read only from a text of exactly eight characters. Throws std::out_of_range for a short text and
// std::invalid_argument for a pair that is not hexadecimal.
Color HexToColor(std::string_view hex);

}  // namespace ColorUtils
