/*
 * Converts colours to and from hex digits, giving an empty result for malformed text and clamping
 * channels when writing.
 */
#include "base/color.h"

#include <fmt/format.h>

#include <charconv>

#include "base/math.h"

namespace {

int ToByte(float channel) { return RoundToInt(Clamp01(channel) * 255); }

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);

  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Parsing stops at the first character that is no hex digit, so "12g" ends early and is
  // rejected.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;

  switch (text.size()) {
    // Dividing by 15 equals doubling the digit: 8 gives 8/15, the same as 88 gives with 136/255.
    case 3: return Color{(value >> 8) / 15.0f, ((value >> 4) & 0xf) / 15.0f, (value & 0xf) / 15.0f, 1};
    case 6: return FromRgb(value);
    case 8: return FromRgb(value >> 8).WithAlpha((value & 0xff) / 255.0f);
    default: return std::nullopt;
  }
}

std::string Color::ToHex() const { return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b)); }

std::string Color::ToHexWithAlpha() const { return fmt::format("{}{:02X}", ToHex(), ToByte(a)); }
