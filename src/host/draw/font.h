// The game's typeface, and for what it lacks the installed faces that hold it: every other script,
// and pictographs in their own colours. A character that no face holds shows as a box. Measures are
// in units of the font size, so a layout holds at any scale; all faces share one baseline.
#pragma once

#include <optional>

#include "base/vector.h"
#include "host/raster/texture.h"

namespace Font {

inline constexpr float kLineHeight = 1.15f;

float CapHeight();
// How far the pen moves from this character to the next, which is 0 at the end of a line.
float Advance(char32_t code, char32_t next);
// Where the character's ink lies around the pen. Empty for a blank.
Rect Ink(char32_t code);
// An accent or other mark written after the letter it belongs on. It takes no room of its own.
bool IsMark(char32_t code);
// How far a mark moves to sit on `base`, the ink of what it belongs on as seen from the mark's pen.
Vector2 MarkShift(char32_t mark, const Rect& base);

struct Picture {
  Texture texture;
  // The top left corner as seen from the pen, in pixels with y up.
  Vector2Int corner;
  // Drawn in its own colours rather than in those of the text.
  bool isColour = false;
};
// White on nothing, or a colour pictograph in its colours unless `silhouette` asks for its shape in
// white. Absent for a blank.
std::optional<Picture> Rasterize(char32_t code, int pixels, int outlinePixels, bool silhouette = false);

}  // namespace Font
