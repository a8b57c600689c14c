// How the painter cuts its work up: the areas asked for into parts of one band of rows each, the
// draw list into pieces, convex shapes ready to be painted, and, for each part, the pieces that reach
// into it. Only the painter's own files include this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/raster/painter.h"
#include "host/raster/painter_paths.h"
#include "host/raster/quad.h"
#include "host/raster/quad_list.h"

namespace Painting {

using Clip = QuadList::Clip;

// A thread paints a band of rows at a time.
constexpr int kBandHeight = 16;

// The areas of one painting, cut along the bands' edges so that each part lies in one band.
struct Parts {
  std::vector<PaintArea> parts;
  // How many pixels the areas hold, and their rows.
  int64_t pixels = 0;
  Texture::Rows rows{};
  // The box around all the areas, and the quads painted in any of them.
  Clip reach{};
  std::pair<size_t, size_t> orders{};
};
// Leaves out what lies beyond the picture and areas that paint nothing.
void CutIntoParts(std::span<const PaintArea> areas, Vector2Int size, Parts& cut);

// A convex shape of a quad, ready to be painted: the whole quad when it is a parallelogram, else one of its two halves.
struct Piece {
  size_t order;
  const Texture* texture;
  // Within the batch's clip; `opaque` lies within `box`.
  Clip box;
  Clip opaque;
  std::array<Vector2, 4> shape;
  int corners;
  Affine toTexels;
  bool isUpright;
  bool isFill;
  Pixel tint;
  // For a plain colour (`isFill`), the texel it shows.
  Pixel shownTexel = 0;
  // For an upright piece that reaches an area: where its first column of pixels falls across the
  // texture, and how far each next one steps, in texels with sixteen bits of fraction. Every row and
  // every band reads the same columns.
  int firstColumn = 0;
  int stepAcross = 0;

  // Whether each pixel of an upright piece that reaches an area shows a texel of its own, as a picture
  // at its own size on whole pixels does: its rows of texels are then what filtering would give, and
  // are painted as they are.
  bool ShowsTexels() const { return isUpright && ShowsTexelsAsTheyAre(firstColumn, stepAcross); }
};

// Where a pixel reads the piece's texture, whose `QuadRules::LastFixedTexel` is `lastTexel`.
[[gnu::always_inline]] inline Vector2Int TexelAt(const Piece& piece, Vector2Int lastTexel, int x, int y) {
  return QuadRules::FixedTexelAt(piece.toTexels, piece.texture->Size(), lastTexel, x, y);
}

// What a thread's paintings lay out before painting, kept from one painting to the next: memory
// that is new to the process costs more to fill the first time than all the rest of the layout.
struct Layout {
  std::vector<Piece> pieces;
  // For each band, where its parts start in `byLeft`, where they lie from left to right; one more at
  // the end. `rightmost` holds how far right the parts reach up to each of them.
  std::vector<uint32_t> bandStarts;
  std::vector<uint32_t> byLeft;
  std::vector<int> rightmost;
  // The pieces that reach into each part, in painting order, the part's first at its start.
  std::vector<std::pair<uint32_t, const Piece*>> reaching;
  std::vector<uint32_t> partStarts;
  std::vector<const Piece*> partPieces;
  std::vector<uint32_t> cursor;
};

// What painting a part with the pieces that reach into it takes, in the painter's measure of work
// (`PaintWorkOf`): the part's pixels once, and those of each piece there once more, where a piece that
// shows its texels as they are costs a fraction of one that filters them.
int64_t WorkOf(const Clip& part, std::span<const Piece* const> pieces);

// The pieces of the quads of the orders from `orders.first` to before `orders.second` that reach into
// `reach`: the others have nothing to paint in the areas.
void PiecesOf(const QuadList& list, const Clip& reach, std::pair<size_t, size_t> orders, std::vector<Piece>& pieces);
// Lays out, for each part, the pieces of its orders that reach into it. Many small parts, such as the
// boxes around twinkling stars, then each go through their own few pieces, not all of their band's.
void PiecesOfParts(std::span<const PaintArea> parts, int height, Layout& layout);

}  // namespace Painting
