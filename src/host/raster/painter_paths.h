// What a row of a quad asks of the painter's inner loops (`SpanJob`), the loops that one set of the
// processor's instructions offers (`Kernels`), and the set in use. The loops themselves are written
// once, in painter_kernels.h, and compiled for each set in painter_paths.cpp. Only the painter's own
// files include this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector.h"
#include "host/raster/texture.h"

namespace Painting {

// Pixels in the widest vector of any set of instructions.
constexpr int kMostLanes = 16;
constexpr Pixel kWhite = 0xffffffff;

namespace Blending {
#include "host/raster/painter_blending.h"
}

// Whether a place in a texture, in texels with sixteen bits of fraction, falls on a texel as filtering
// weighs it: the next texel's weight is nothing.
constexpr bool FallsOnTexel(int32_t place) { return Blending::WeightAt(place) == 0; }
// Whether a row that starts there and steps so far a pixel shows each texel as it is, one a pixel, as
// a picture at its own size on whole pixels does.
constexpr bool ShowsTexelsAsTheyAre(int32_t place, int32_t step) { return step == 1 << 16 && FallsOnTexel(place); }

// One row of a quad: `count` pixels from `pixels`, whose first pixel's centre falls at `at` in the
// texture and each next one `step` further on.
struct SpanJob {
  Pixel* pixels;
  int count;
  const Pixel* texels;
  // Just past the texture's last texel.
  const Pixel* texelsEnd;
  ptrdiff_t width;
  // How far the next texel to the right and the next one down are; 0 at a texture's single column or row.
  ptrdiff_t right;
  ptrdiff_t down;
  Vector2Int at;
  Vector2Int step;
  Pixel tint;
  // For an upright row, when the kernels read it so, what each pixel reads across, laid out once for
  // all the rows of a piece in a band (else null): the column of its texel, that of the texel to its
  // right, the least of those of it and the next three pixels, and its weight across. `mostLeast` is
  // the greatest of the least columns; the rest run on past the last pixel of the row.
  const int32_t* columns = nullptr;
  const int32_t* beside = nullptr;
  const int32_t* least = nullptr;
  const Pixel* weights = nullptr;
  int32_t mostLeast = 0;
};

using SpanKernel = void (*)(const SpanJob&);
// Paints the job's pixels from two rows of texels already filtered across, one texel a pixel.
using RowsKernel = void (*)(const SpanJob&, const Pixel* above, const Pixel* below);

// The same loops, compiled for one set of instructions. The second of a pair tints.
struct Kernels {
  // Texels in the window of each half of a vector that upright rows read from laid out columns; 0 for
  // none: the rows then read no columns laid out.
  int halfWindow;
  int32_t (*layOutColumns)(const SpanJob& job, int first, int end, int padded, int32_t* across);
  SpanKernel upright[2];
  SpanKernel turned[2];
  SpanKernel fill;
  SpanKernel filterAcross;
  RowsKernel mixDown[2];
};

// The loops of the path in use: the widest this processor has, unless `UsePainterPath` chose another.
const Kernels& ChosenKernels();

}  // namespace Painting
