// Paints one part of a picture, within one band of rows, from the pieces that reach into it. Along a
// row, cells of pixels that an opaque piece in front covers whole are skipped. Only the painter's own
// files include this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/raster/painter_pieces.h"

namespace Painting {

// Pixels a cell of a row.
constexpr int kCellWidth = 8;

// A part of the picture that one thread paints at a time: at most a band's rows of one area. Each row
// is cut into cells; a cell that an opaque quad covers whole starts at the last such quad, and shows
// nothing painted before it, not even the background.
struct Band {
  Clip area;
  int firstCell = 0;
  int cellsAcross = 0;
  // For each cell, row by row, the order of the quad it starts at, or -1.
  std::vector<int32_t> startsAt;
  // The latest such quad anywhere in the band, or -1: later ones paint all their pixels.
  ptrdiff_t latestStart = -1;
  // Two rows of the piece being painted, filtered across, and which rows of its texture they are (-1 for none).
  std::array<std::vector<Pixel>, 2> filtered;
  std::array<int, 2> filteredRows{-1, -1};
  // What the pixels of the piece being painted read across, for the rows that do not keep filtered
  // rows: one after another, their columns, the columns to their right, the least columns of each
  // four and their weights.
  std::vector<int32_t> across;

  std::span<int32_t> Cells(int y) {
    return std::span(startsAt).subspan(static_cast<size_t>(y - area.min.y) * cellsAcross, cellsAcross);
  }
};

// Paints the pieces, those of the part's orders that reach into it. Only those of them that are opaque
// hide what is beneath, for what lies beneath the first is already in the target, and what lies beyond
// the last is left out.
void PaintBand(Texture& target, const QuadList& list, std::span<const Piece* const> pieces, Band& band,
               const PaintArea& part, const Kernels& kernels);

}  // namespace Painting
