// The game's typeface, and for what it lacks the installed faces that hold it: every other script,
// and pictographs in their own colours. A letter that no face holds shows as a box. Measures are in
// units of the font size, so a layout holds at any scale; all faces share one baseline.
//
// Text reaches the faces as runs of one face, one script and one direction, which the face shapes
// into glyphs: joined, reordered, kerned and with its marks in place. Glyphs are rasterised by their
// number in their face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector.h"
#include "host/raster/texture.h"

namespace Font {

inline constexpr float kLineHeight = 1.15f;

// Whether the bytes of a file open as the game's own face does, with glyphs to shape. Needs no host,
// so that a start can be refused before it writes anything.
bool IsFace(std::string fileBytes);

float CapHeight();
// The list of installed faces is read on another thread from the first text laid out. This waits
// until it is in, for a measure of a later frame that a player's game would not make wait.
void AwaitInstalledFaces();

// Which face, in its high half, and the glyph's number in that face.
using GlyphId = uint32_t;
// Stands for a letter that no installed face holds.
inline constexpr GlyphId kBox = 0xffffffff;
// Holds the place of something drawn in the text that is not a letter, such as a sprite.
inline constexpr GlyphId kObject = 0xfffffffe;
inline constexpr GlyphId kFaceShift = 16;
// How far the pen moves past a box.
inline constexpr float kBoxAdvance = 0.62f;

struct ShapedGlyph {
  GlyphId glyph = kBox;
  // The first character of the letters it draws, counted in the text that was shaped.
  uint32_t cluster = 0;
  // How far the pen moves, and how far the glyph lies off the pen, as a mark does.
  float advance = 0;
  Vector2 offset{};
};

// The game's face, 0, where it holds every letter of the grapheme, else a face that does; a colour
// face for a pictograph. Absent when no installed face holds it.
std::optional<int> FaceFor(std::u32string_view grapheme);
// The face that `FaceFor` would choose for all these letters together, where it holds every one of
// them; absent where none does.
std::optional<int> FaceHoldingAll(std::u32string_view letters);
// Appends the glyphs of `text[first, end)` in the order they are seen, left to right. The rest of
// `text` is context, so that a letter joins its neighbours across the ends of the run. `script` is
// the four letters of its ISO 15924 name packed into a number, first letter highest.
void Shape(int face, uint32_t script, bool rightToLeft, std::u32string_view text, size_t first, size_t end,
           std::vector<ShapedGlyph>& glyphs);
// How many runs were shaped since the start: a text laid out again costs none.
int64_t ShapedRuns();

struct Picture {
  Texture texture;
  // The top left corner as seen from the pen, in pixels with y up.
  Vector2Int corner;
  // Drawn in its own colours rather than in those of the text.
  bool isColour = false;
};
// White on nothing, or a colour pictograph in its colours unless `silhouette` asks for its shape in
// white. Absent for a blank.
std::optional<Picture> Rasterize(GlyphId glyph, int pixels, int outlinePixels, bool silhouette = false);

}  // namespace Font
