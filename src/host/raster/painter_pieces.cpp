/*
 * Cuts the areas to paint into parts no taller than a band, turns a list's quads into pieces, and
 * lists for each part the pieces that reach it, in painting order. The reach and orders gathered
 * while cutting have the form that narrows which quads become pieces. Sorting pieces to parts
 * comes last: it relies on each part lying within one band, and it keeps pointers into the
 * layout's vector of pieces, which must not change while they are in use.
 */
#include "host/raster/painter_pieces.h"

#include <algorithm>
#include <limits>

namespace Painting {
namespace {

// Finds the first column and the step from the texels at both ends of the box's top row, which
// serve for every row of an upright piece.
void LayOutAcross(Piece& piece) {
  if (!piece.isUpright) return;
  const Vector2Int lastTexel = QuadRules::LastFixedTexel(piece.texture->Size());
  const Clip& box = piece.box;
  const Vector2Int first = TexelAt(piece, lastTexel, box.min.x, box.min.y);
  const Vector2Int last = TexelAt(piece, lastTexel, box.max.x - 1, box.min.y);
  piece.firstColumn = first.x;
  piece.stepAcross = QuadRules::StepAcross(first, last, box.max.x - box.min.x).x;
}

// The first three points of the shape and of the texels settle how the texture lies on it.
void AddPiece(std::vector<Piece>& pieces, size_t order, const Clip& clip, const Texture& texture,
              std::span<const Vector2> shape, std::span<const Vector2> texels, const QuadList::Quad& quad,
              bool isUpright) {
  // Callers pass the batch's clip, not its overlap with the reach, so the box, and the columns
  // later derived from it, don't depend on which area is being painted.
  const Clip box = QuadRules::PixelsWithin(shape, clip);
  if (box.IsEmpty()) return;

  if (QuadRules::Collapses(shape[0], shape[1], shape[2])) return;
  Piece& piece = pieces.emplace_back(Piece{
      .order = order,
      .texture = &texture,
      .box = box,
      .opaque = Intersection(quad.opaque, box),
      .corners = static_cast<int>(shape.size()),
      .toTexels = QuadRules::PixelsToTexels(shape, texels),
      // Every row of an upright rectangle covers the same pixels and the same columns of the texture.
      .isUpright = isUpright,
      .isFill = QuadRules::ShowsOneTexel(texels),
      .tint = quad.tint,
  });
  // One texel serves the whole piece, so it is read once here.
  if (piece.isFill) {
    const Vector2Int shown = QuadRules::OneTexelShown(texels, texture.Size());
    piece.shownTexel = texture.Row(shown.y)[shown.x];
  }
  std::ranges::copy(shape, piece.shape.begin());
}

}  // namespace

// Cuts at multiples of `kBandHeight`, not at steps from the area's top. Were a band 16 rows, an
// area of rows 10 to 40 would give 10 to 16, 16 to 32 and 32 to 40.
void CutIntoParts(std::span<const PaintArea> areas, Vector2Int size, Parts& cut) {
  const Clip whole{{0, 0}, size};
  cut.parts.clear();
  cut.pixels = 0;
  // The ranges start inside out, so that the first area kept sets them; with none kept they stay
  // empty.
  cut.rows = {size.y, 0};
  cut.reach = {size, {0, 0}};
  cut.orders = {std::numeric_limits<size_t>::max(), 0};
  for (const PaintArea& area : areas) {
    const Clip clip = Intersection(area.clip, whole);
    // Painting from the first quad paints the background, even with no quad.
    if (clip.IsEmpty() || (area.first > 0 && area.first >= area.end)) continue;
    cut.reach = {glm::min(cut.reach.min, clip.min), glm::max(cut.reach.max, clip.max)};
    cut.orders = {std::min(cut.orders.first, area.first), std::max(cut.orders.second, area.end)};
    for (int top = clip.min.y; top < clip.max.y; top = (top / kBandHeight + 1) * kBandHeight) {
      const Clip part{{clip.min.x, top}, {clip.max.x, std::min((top / kBandHeight + 1) * kBandHeight, clip.max.y)}};
      cut.parts.push_back({part, area.first, area.end});
    }
    cut.pixels += clip.PixelCount();
    cut.rows = {std::min(cut.rows.first, clip.min.y), std::max(cut.rows.end, clip.max.y)};
  }
}

// Every pixel of the part counts once, and again for each piece whose box covers it, at a quarter
// where the piece shows texels as they are. A part of 1000 pixels under one such piece covering
// 400 comes to 1100, otherwise 1400.
int64_t WorkOf(const Clip& part, std::span<const Piece* const> pieces) {
  constexpr int64_t kTexelsAsTheyAreEach = 4;
  int64_t work = part.PixelCount();
  for (const Piece* piece : pieces) {
    const int64_t covered = Intersection(piece->box, part).PixelCount();
    work += piece->ShowsTexels() ? covered / kTexelsAsTheyAreEach : covered;
  }
  return work;
}

void PiecesOf(const QuadList& list, const Clip& reach, std::pair<size_t, size_t> orders, std::vector<Piece>& pieces) {
  pieces.clear();
  pieces.reserve(list.Quads().size());
  for (const QuadList::Batch& batch : list.Batches()) {
    // A batch wholly outside the orders gets `first` at or past `end`, and the loop below adds
    // nothing.
    const size_t first = std::max(batch.firstQuad, orders.first);
    const size_t end = std::min(batch.firstQuad + batch.quadCount, orders.second);
    const Clip clip = Intersection(batch.clip, reach);
    if (clip.IsEmpty()) continue;
    for (size_t order = first; order < end; ++order) {
      const auto& quad = list.Quads()[order];
      const auto& [pixels, texels, tint, opaque] = quad;
      if (QuadRules::PixelsWithin(pixels, clip).IsEmpty()) continue;
      if (QuadRules::IsOnePiece(pixels, texels)) {
        AddPiece(pieces, order, batch.clip, *batch.texture, pixels, texels, quad, QuadRules::IsUpright(pixels, texels));
        continue;
      }
      // Both halves carry the quad's order and follow one another, so painting order holds.
      for (const int half : {0, 1}) {
        AddPiece(pieces, order, batch.clip, *batch.texture, QuadRules::Half(pixels, half),
                 QuadRules::Half(texels, half), quad, false);
      }
    }
  }
}

void PiecesOfParts(std::span<const PaintArea> parts, int height, Layout& layout) {
  const size_t bandCount = static_cast<size_t>((height + kBandHeight - 1) / kBandHeight);
  layout.bandStarts.assign(bandCount + 1, 0);
  // Counts go one slot late, so that the running sum leaves each band's start in its own slot:
  // counts of 2, 0 and 3 become 0, 2, 2, 5.
  for (const PaintArea& part : parts) ++layout.bandStarts[part.clip.min.y / kBandHeight + 1];
  for (size_t band = 0; band < bandCount; ++band) layout.bandStarts[band + 1] += layout.bandStarts[band];
  layout.byLeft.resize(parts.size());
  std::vector<uint32_t>& next = layout.cursor;
  next.assign(layout.bandStarts.begin(), layout.bandStarts.end() - 1);
  for (uint32_t index = 0; index < parts.size(); ++index) {
    layout.byLeft[next[parts[index].clip.min.y / kBandHeight]++] = index;
  }
  layout.rightmost.resize(parts.size());
  for (size_t band = 0; band < bandCount; ++band) {
    const auto first = layout.byLeft.begin() + layout.bandStarts[band];
    const auto end = layout.byLeft.begin() + layout.bandStarts[band + 1];
    std::ranges::sort(first, end, {}, [&](uint32_t index) { return parts[index].clip.min.x; });
    // The furthest right edge so far never decreases within a band, which the binary search below
    // needs. Parts spanning 0 to 50, 10 to 20 and 60 to 80 give 50, 50, 80; a piece starting at 30
    // begins its search at the first.
    int reach = std::numeric_limits<int>::min();
    for (auto at = first; at != end; ++at) {
      reach = std::max(reach, parts[*at].clip.max.x);
      layout.rightmost[at - layout.byLeft.begin()] = reach;
    }
  }

  layout.reaching.clear();
  for (Piece& piece : layout.pieces) {
    const Clip& box = piece.box;
    bool reaches = false;
    for (int band = box.min.y / kBandHeight; band * kBandHeight < box.max.y; ++band) {
      // The parts of the band that may reach the piece: from the first whose left ones reach past its
      // left edge, to the last that starts before its right edge.
      const auto rightmost = layout.rightmost.begin();
      const auto from =
          std::upper_bound(rightmost + layout.bandStarts[band], rightmost + layout.bandStarts[band + 1], box.min.x) -
          rightmost;
      for (auto at = static_cast<size_t>(from); at < layout.bandStarts[band + 1]; ++at) {
        const PaintArea& part = parts[layout.byLeft[at]];
        if (part.clip.min.x >= box.max.x) break;
        // The running edge may belong to an earlier part, so each part's own edges are still
        // checked: in that example the second part is passed over here.
        if (part.clip.max.x <= box.min.x || part.clip.max.y <= box.min.y || part.clip.min.y >= box.max.y) continue;
        if (piece.order < part.first || piece.order >= part.end) continue;
        layout.reaching.emplace_back(layout.byLeft[at], &piece);
        // Done once, at the first part reached; pieces that reach none are spared it.
        if (!reaches) LayOutAcross(piece);
        reaches = true;
      }
    }
  }
  // Pieces come in painting order, and keep it within each part.
  layout.partStarts.assign(parts.size() + 1, 0);
  // The same counting as for bands. Filling forwards from each part's start keeps the order in
  // which the pairs were found.
  for (const auto& [part, piece] : layout.reaching) ++layout.partStarts[part + 1];
  for (size_t part = 0; part < parts.size(); ++part) layout.partStarts[part + 1] += layout.partStarts[part];
  layout.partPieces.resize(layout.reaching.size());
  next.assign(layout.partStarts.begin(), layout.partStarts.end() - 1);
  for (const auto& [part, piece] : layout.reaching) layout.partPieces[next[part]++] = piece;
}

}  // namespace Painting
