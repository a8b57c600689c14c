// The game's one typeface. Measures are in units of the font size, so a layout holds at any scale.
#pragma once

#include <optional>

#include "base/vector.h"
#include "host/draw/texture.h"

namespace Font {

inline constexpr float kLineHeight = 1.15f;

float CapHeight();
// How far the pen moves from this character to the next, which is 0 at the end of a line.
float Advance(char32_t code, char32_t next);

struct Picture {
  Texture texture;
  // The top left corner as seen from the pen, in pixels with y up.
  Vector2Int corner;
};
// White on nothing; absent for a blank.
std::optional<Picture> Rasterize(char32_t code, int pixels, int outlinePixels);

}  // namespace Font
