#include "host/raster/painter_band.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

namespace Painting {
namespace {

#include "host/raster/painter_blending.h"

Pixel TintedTexel(Pixel texel, Pixel tint) {
  Pixel tinted = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    tinted |= TintChannel(texel >> shift & 0xff, tint >> shift & 0xff) << shift;
  }
  return tinted;
}

// The first of the cells from `cell` on, and before `end`, that shows the quad of that order
// (`kShowing`) or hides it; `end` when there is none.
template <bool kShowing>
int NextCell(const int32_t* starts, int cell, int end, int32_t order) {
#if defined(__x86_64__)
  // Four cells at a time, with the instructions of any x86-64 processor.
  const __m128i orders = _mm_set1_epi32(order);
  for (; cell + 4 <= end; cell += 4) {
    const __m128i hiding = _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(starts + cell)), orders);
    const int hidden = _mm_movemask_ps(_mm_castsi128_ps(hiding));
    const int found = kShowing ? ~hidden & 0xf : hidden;
    if (found != 0) return cell + std::countr_zero(static_cast<unsigned>(found));
  }
#endif
  while (cell < end && (starts[cell] <= order) != kShowing) ++cell;
  return cell;
}

// Sets `count` cells to the order, four at a time with the instructions of any x86-64 processor.
void FillCells(int32_t* cells, size_t count, int32_t order) {
  size_t cell = 0;
#if defined(__x86_64__)
  const __m128i orders = _mm_set1_epi32(order);
  for (; cell + 4 <= count; cell += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + cell), orders);
#endif
  for (; cell < count; ++cell) cells[cell] = order;
}

// Calls `paint(first, end)` for each run of the row's pixels from `first` to `end` that nothing in
// front of the quad of that order covers.
template <class Paint>
void ForEachShowingRun(Band& band, int y, ptrdiff_t order, int first, int end, Paint paint) {
  if (order >= band.latestStart) {
    paint(first, end);
    return;
  }
  // Cells count from the band's first.
  const int32_t* const starts = band.Cells(y).data();
  const int endCell = (end + kCellWidth - 1) / kCellWidth - band.firstCell;
  const auto before = static_cast<int32_t>(order);
  for (int cell = first / kCellWidth - band.firstCell; cell < endCell;) {
    cell = NextCell<true>(starts, cell, endCell, before);
    if (cell == endCell) return;
    const int runEnd = NextCell<false>(starts, cell, endCell, before);
    paint(std::max((band.firstCell + cell) * kCellWidth, first), std::min((band.firstCell + runEnd) * kCellWidth, end));
    cell = runEnd;
  }
}

// Paints one piece within a band, row by row. Each row is laid out over the whole piece, whatever
// part of it the band holds: where a texel lands never depends on which part of the picture is being
// painted.
class PiecePainter {
 public:
  PiecePainter(Texture& target, const Piece& piece, Band& band, const Kernels& kernels);

  void Paint() {
    // Where nothing in front covers an upright piece, each of its rows paints all the pixels of the
    // one before, reading the same columns, from a row of texels of its own.
    if (piece.isUpright && !keepsRows && static_cast<ptrdiff_t>(piece.order) >= band.latestStart) {
      PaintUncovered();
      return;
    }
    for (int y = firstRow; y < endRow; ++y) PaintRow(y);
  }

 private:
  // Texels in the row that the last vector of a run of laid out columns reads beyond its last pixel.
  static constexpr int kReadsPast = 2 * kMostLanes;

  [[gnu::always_inline]] Vector2Int TexelAtPixel(int x, int y) const { return TexelAt(piece, lastTexel, x, y); }
  // The row of texels down at a pixel. Along a row of an upright piece only the row changes, and the
  // columns across stay those of the first row.
  [[gnu::always_inline]] int RowAt(int x, int y) const { return TexelAtPixel(x, y).y; }

  void PaintUncovered();
  void PaintRow(int y);
  void PaintRowFromKeptRows(int y, Vector2Int start, int first, int from, int to);
  // The kernels read the columns laid out for the pixels from the index on.
  void ReadLaidOut(int index) {
    job.columns = laidOut[0] + index;
    job.beside = laidOut[1] + index;
    job.least = laidOut[2] + index;
    job.weights = reinterpret_cast<const Pixel*>(laidOut[3] + index);
  }
  // Lays out the columns of the pixels from `first` to `end`, counted from `from`, of a row from
  // `from` to `to`. Seldom called, and kept out of the loop over runs.
  [[gnu::noinline]] void LayOutColumns(int from, int to, Vector2Int at, int first, int end);
  void LayOut(int from, int to, Vector2Int at, int padded, int first, int end);
  // A row of texels filtered across for the pixels from `from` to `to`; `other` is kept beside it.
  const Pixel* FilteredRow(int row, int other, int from, int to, Vector2Int at);

  Texture& target;
  const Piece& piece;
  Band& band;
  const Kernels& kernels;
  const Texture& texture;
  const Vector2Int lastTexel;
  const bool isTinted;
  SpanJob job;
  SpanKernel kernel;
  int firstRow;
  int endRow;
  // Every row of an upright piece steps through the same columns of the texture.
  Vector2Int firstTexel{};
  // An upright piece that stretches its texture downwards reads each two rows of texels for several
  // rows of pixels: it filters each row across once, for the pixels that the band holds, and keeps it.
  bool keepsRows = false;
  // Rows that step less than two texels a pixel read their columns and weights across, the same for
  // every row, from a layout made once in the band for the pixels that show.
  bool laysOutColumns = false;
  // The pixels laid out so far, counted from the first that the band holds, and where each of the
  // four starts.
  int laidFirst = 0;
  int laidEnd = 0;
  std::array<int32_t*, 4> laidOut{};
};

PiecePainter::PiecePainter(Texture& target, const Piece& piece, Band& band, const Kernels& kernels)
    : target(target),
      piece(piece),
      band(band),
      kernels(kernels),
      texture(*piece.texture),
      lastTexel(QuadRules::LastFixedTexel(texture.Size())),
      isTinted(piece.tint != kWhite),
      job{
          .texels = texture.Row(0),
          .texelsEnd = texture.Row(texture.Height()),
          .width = texture.Width(),
          .right = texture.Width() > 1 ? 1 : 0,
          .down = texture.Height() > 1 ? texture.Width() : 0,
          .tint = piece.tint,
      },
      kernel(piece.isFill      ? kernels.fill
             : piece.isUpright ? kernels.upright[isTinted]
                               : kernels.turned[isTinted]),
      firstRow(std::max(piece.box.min.y, band.area.min.y)),
      endRow(std::min(piece.box.max.y, band.area.max.y)) {
  if (piece.isUpright) {
    firstTexel.x = piece.firstColumn;
    job.step = {piece.stepAcross, 0};
  }
  if (piece.isFill) job.tint = TintedTexel(piece.shownTexel, piece.tint);
  const bool showsTexels = piece.ShowsTexels();
  keepsRows = piece.isUpright && !piece.isFill && std::abs(piece.toTexels.yAxis.y) < 1 && !showsTexels;
  band.filteredRows = {-1, -1};
  laysOutColumns = piece.isUpright && !piece.isFill && !keepsRows && !showsTexels && kernels.halfWindow > 0 &&
                   std::abs(job.step.x) < 2 << 16;
}

void PiecePainter::LayOutColumns(int from, int to, Vector2Int at, int first, int end) {
  const int padded = (to - from + kReadsPast + kMostLanes - 1) / kMostLanes * kMostLanes;
  // Only what the runs of pixels showing read; what a quad in front hides is not.
  if (laidFirst == laidEnd) {
    // Only grown: what it held is laid out again before it is read.
    if (band.across.size() < static_cast<size_t>(padded) * 4) band.across.resize(static_cast<size_t>(padded) * 4);
    for (size_t part = 0; part < laidOut.size(); ++part) laidOut[part] = band.across.data() + part * padded;
    job.mostLeast = std::numeric_limits<int32_t>::min();
    LayOut(from, to, at, padded, first, end);
    laidFirst = first;
    laidEnd = end;
    return;
  }
  if (first < laidFirst) LayOut(from, to, at, padded, first, laidFirst);
  if (end > laidEnd) LayOut(from, to, at, padded, laidEnd, end);
  laidFirst = std::min(first, laidFirst);
  laidEnd = std::max(end, laidEnd);
}

void PiecePainter::LayOut(int from, int to, Vector2Int at, int padded, int first, int end) {
  const int aligned = first / kMostLanes * kMostLanes;
  const int until = std::min(padded, (end + kReadsPast + kMostLanes - 1) / kMostLanes * kMostLanes);
  SpanJob row = job;
  row.count = to - from;
  row.at = at;
  job.mostLeast = std::max(job.mostLeast, kernels.layOutColumns(row, aligned, until, padded, band.across.data()));
}

const Pixel* PiecePainter::FilteredRow(int row, int other, int from, int to, Vector2Int at) {
  for (int slot = 0; slot < 2; ++slot) {
    if (band.filteredRows[slot] == row) return band.filtered[slot].data();
  }
  const int slot = band.filteredRows[0] == other ? 1 : 0;
  std::vector<Pixel>& pixels = band.filtered[slot];
  pixels.resize(to - from);
  SpanJob across = job;
  across.pixels = pixels.data();
  across.count = to - from;
  across.at = {at.x, row << 16};
  kernels.filterAcross(across);
  band.filteredRows[slot] = row;
  return pixels.data();
}

void PiecePainter::PaintUncovered() {
  const int first = piece.box.min.x;
  const int from = std::max(first, band.area.min.x), to = std::min(piece.box.max.x, band.area.max.x);
  if (from >= to) return;
  job.count = to - from;
  job.at.x = firstTexel.x + job.step.x * (from - first);
  if (laysOutColumns) {
    LayOutColumns(from, to, {job.at.x, RowAt(first, firstRow)}, 0, to - from);
    ReadLaidOut(0);
  }
  for (int y = firstRow; y < endRow; ++y) {
    job.pixels = target.Row(y) + from;
    job.at.y = RowAt(first, y);
    kernel(job);
  }
}

void PiecePainter::PaintRow(int y) {
  const Clip& box = piece.box;
  int first = box.min.x, end = box.max.x;
  if (!piece.isUpright) {
    std::tie(first, end) = QuadRules::RowPixels(std::span(piece.shape.data(), piece.corners), y, box.min.x, box.max.x);
  }
  const int from = std::max(first, band.area.min.x), to = std::min(end, band.area.max.x);
  if (from >= to) return;

  // Runs continue the row's steps, so a row cut into runs is painted as it would be whole.
  const Vector2Int start = piece.isUpright ? Vector2Int{firstTexel.x, RowAt(first, y)} : TexelAtPixel(first, y);
  if (!piece.isUpright) job.step = QuadRules::StepAcross(start, TexelAtPixel(end - 1, y), end - first);
  if (keepsRows) return PaintRowFromKeptRows(y, start, first, from, to);
  // Inlined, as every run's call would cost as much as painting a short run.
  const auto paintRun = [&](int runFirst, int runEnd) __attribute__((always_inline)) {
    job.pixels = target.Row(y) + runFirst;
    job.count = runEnd - runFirst;
    job.at = start + job.step * (runFirst - first);
    if (laysOutColumns) {
      const int index = runFirst - from;
      if (index < laidFirst || runEnd - from > laidEnd) {
        LayOutColumns(from, to, start + job.step * (from - first), index, runEnd - from);
      }
      ReadLaidOut(index);
    }
    kernel(job);
  };
  ForEachShowingRun(band, y, static_cast<ptrdiff_t>(piece.order), from, to, paintRun);
}

void PiecePainter::PaintRowFromKeptRows(int y, Vector2Int start, int first, int from, int to) {
  const int upper = start.y >> 16, lower = job.down == 0 ? upper : upper + 1;
  const Pixel *above = nullptr, *below = nullptr;
  const auto paintRun = [&](int runFirst, int runEnd) __attribute__((always_inline)) {
    if (above == nullptr) {
      const Vector2Int at = start + job.step * (from - first);
      above = FilteredRow(upper, lower, from, to, at);
      below = FilteredRow(lower, upper, from, to, at);
    }
    job.pixels = target.Row(y) + runFirst;
    job.count = runEnd - runFirst;
    job.at = start;
    kernels.mixDown[isTinted](job, above + (runFirst - from), below + (runFirst - from));
  };
  ForEachShowingRun(band, y, static_cast<ptrdiff_t>(piece.order), from, to, paintRun);
}

}  // namespace

void PaintBand(Texture& target, const QuadList& list, std::span<const Piece* const> pieces, Band& band,
               const PaintArea& part, const Kernels& kernels) {
  const Clip& area = band.area;
  band.firstCell = area.min.x / kCellWidth;
  band.cellsAcross = (area.max.x + kCellWidth - 1) / kCellWidth - band.firstCell;
  band.startsAt.resize(static_cast<size_t>(band.cellsAcross) * (area.max.y - area.min.y));
  FillCells(band.startsAt.data(), band.startsAt.size(), -1);
  band.latestStart = -1;
  // The latest quad that covers every cell of the band: nothing before it shows.
  ptrdiff_t coveredFrom = -1;
  for (const Piece* piece : pieces) {
    const Clip opaque = Intersection(piece->opaque, area);
    if (opaque.IsEmpty()) continue;
    // A cell holds `kCellWidth` pixels of one row.
    const Clip cells = CellsCoveredWhole<kCellWidth, 1>(opaque, area);
    const int firstCell = cells.min.x, endCell = cells.max.x;
    if (firstCell >= endCell) continue;
    const auto order = static_cast<int32_t>(piece->order);
    if (endCell - firstCell == band.cellsAcross) {
      // Whole rows of cells follow one another.
      FillCells(band.Cells(opaque.min.y).data(), static_cast<size_t>(band.cellsAcross) * (opaque.max.y - opaque.min.y),
                order);
    } else {
      for (int y = opaque.min.y; y < opaque.max.y; ++y) {
        FillCells(band.Cells(y).data() + (firstCell - band.firstCell), endCell - firstCell, order);
      }
    }
    band.latestStart = order;
    if (endCell - firstCell == band.cellsAcross && opaque.min.y == area.min.y && opaque.max.y == area.max.y) {
      coveredFrom = order;
    }
  }

  if (part.first == 0 && coveredFrom < 0) {
    const Pixel background = ToPixel(list.Background());
    for (int y = area.min.y; y < area.max.y; ++y) {
      ForEachShowingRun(band, y, -1, area.min.x, area.max.x,
                        [&](int first, int end) { std::fill(target.Row(y) + first, target.Row(y) + end, background); });
    }
  }
  for (const Piece* piece : pieces) {
    if (static_cast<ptrdiff_t>(piece->order) >= coveredFrom) PiecePainter(target, *piece, band, kernels).Paint();
  }
}

}  // namespace Painting
