/*
 * Writes byte colours as hexadecimal text and reads such text back, one pair of characters a
 * channel, into floats from 0 to 1.
 */
#include "framework/utils/color_utils.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "base/text.h"

namespace {

float ReadChannel(std::string_view hex, size_t start) {
  if (hex.size() < start + 2) throw std::out_of_range(fmt::format("The colour \"{}\" is too short", hex));
  // Trimming lets a padded pair pass as one digit: "F " reads as 15.
  const std::string pair = Text::Trim(hex.substr(start, 2));
  const char* end = pair.data() + pair.size();
  uint8_t channel = 0;
  const auto result = std::from_chars(pair.data(), end, channel, 16);
  // from_chars stops at the first unsuitable character without an error, so the end is checked as
  // well; "1G" would otherwise read as 1.
  if (result.ec != std::errc() || result.ptr != end) {
    throw std::invalid_argument(fmt::format("The colour \"{}\" is not hexadecimal", hex));
  }
  return channel / 255.0f;
}

}  // namespace

std::string ColorUtils::ColorToHex(ByteColor color) {
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
}

Color ColorUtils::HexToColor(std::string_view hex) {
  return {ReadChannel(hex, 0), ReadChannel(hex, 2), ReadChannel(hex, 4), hex.size() == 8 ? ReadChannel(hex, 6) : 1};
}
