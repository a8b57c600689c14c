// Where rasterised sprites and glyphs are kept: a few large textures shared by all, so that a
// frame needs few draw calls. Pictures enter when they are first drawn, at the size they are drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/vector.h"
#include "host/draw/draw_list.h"

struct Glyph {
  // Without a texture for a blank.
  AtlasRegion region;
  // Around the pen, in units of the font size.
  Rect area;
  // A pictograph in its own colours, which the text's colour does not tint.
  bool isColour = false;
};

// The references stay good until the atlas starts afresh, which only `BeginPicture` does.
namespace Atlas {

// Starts afresh when the screen has changed size or too much has piled up. A live picture is one of
// many in a row: it may show a sprite at a size it already has rather than hold the frame up.
void BeginPicture(bool live);
// Which filling of the atlas holds its pictures now: a new one starts empty. What was found in one
// filling stays there, at the same reference, until the next.
uint64_t Filling();

const AtlasRegion& White();
// How many pixels a design unit a sprite is asked for at, when each of its units takes `stretch`
// pixels along each axis. A sprite drawn out into a strip has little detail along it, so it is asked
// for by its narrower side, at most doubled. The draw list asks so, and whatever makes sprites ahead
// for it must ask alike.
inline float PixelsPerUnitFor(Vector2 stretch) {
  const auto [least, most] = std::minmax({std::abs(stretch.x), std::abs(stretch.y)});
  return std::min(most, least * 2);
}
const AtlasRegion& Find(const Sprite& sprite, float pixelsPerUnit, bool silhouette);
// Puts the sprite at that size, whole or as its silhouette, into the atlas if it is not there, in time
// that a frame leaves over. A large one is finished on another thread and joins when it is next asked
// for. True once it is in.
bool Prepare(const Sprite& sprite, float pixelsPerUnit, bool silhouette = false);
// The same for every size the atlas keeps from one number of pixels a unit to the other, for a sprite
// whose size animates: each size it passes through is in when it gets there.
bool PrepareBetween(const Sprite& sprite, float leastPixelsPerUnit, float mostPixelsPerUnit, bool silhouette = false);
// A glyph of the font's faces, by its number there (Font::GlyphId). `outline` is a fraction of the
// font size; above 0 it gives the band around the glyph's edge. A silhouette is the shape in white,
// also of a colour pictograph.
const Glyph& FindGlyph(uint32_t glyph, float fontPixels, float outline, bool silhouette = false);

}  // namespace Atlas
