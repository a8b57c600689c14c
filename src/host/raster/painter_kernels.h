// The painter's inner loops, written once for any width of vector. painter_paths.cpp includes this file
// once for each set of instructions it can use, each time inside a namespace of its own that defines
// `kLanes` (pixels a vector), `Gather` (one texel a lane, at the lane's index), `GatherPairs` (that
// texel and the next), `IsZero`, `Least` (of each pair of sixteen-bit lanes), `LoadFirst` and `StoreFirst`
// (the first pixels of a vector, the rest of the lanes clear and left alone) and the windows below, and
// compiles it for those instructions. Hence no include guard.
//
// Every channel is widened to sixteen bits, two to a pixel's lane, which leaves room to multiply.
// Nothing in a loop tests a pixel: a vector whose texels are all clear leaves its pixels as they
// are, any other blends all of them, and the last pixels of a span are painted in a whole vector
// whose spare lanes repeat the last one.

using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
using Lanes = int32_t __attribute__((vector_size(kLanes * sizeof(Pixel))));
using Words = uint16_t __attribute__((vector_size(kLanes * sizeof(Pixel))));

struct Channels {
  Words blueRed;
  Words greenAlpha;
};

inline Channels Split(Pixels pixels) { return {Words(pixels) & 0xff, Words(pixels) >> 8}; }
inline Pixels Join(Channels channels) { return Pixels(channels.blueRed | channels.greenAlpha << 8); }
// One factor a pixel, for each of its channels. Factors count to 256.
inline Words Factors(Pixels factors) { return Words(factors | factors << 16); }

inline Lanes LaneNumbers() {
  Lanes numbers{};
  for (int lane = 0; lane < kLanes; ++lane) numbers[lane] = lane;
  return numbers;
}

#include "host/raster/painter_blending.h"

inline Channels Mix(Channels a, Channels b, Words weight) {
  return {MixChannel(a.blueRed, b.blueRed, weight), MixChannel(a.greenAlpha, b.greenAlpha, weight)};
}

inline Channels Tinted(Channels source, Channels tint) {
  return {TintChannel(source.blueRed, tint.blueRed), TintChannel(source.greenAlpha, tint.greenAlpha)};
}

// `Least` as a value; a lambda's function would be compiled for no set of instructions in particular.
struct Lesser {
  Words operator()(Words a, Words b) const { return Least(a, b); }
};

inline Pixels Over(Channels source, Pixels target) {
  const Words alpha = Factors(Pixels(source.greenAlpha) >> 16);
  const Channels beneath = Split(target);
  return Join({OverChannel(source.blueRed, beneath.blueRed, alpha, Lesser{}),
               OverChannel(source.greenAlpha, beneath.greenAlpha, alpha, Lesser{})});
}

// Texel coordinates with sixteen bits of fraction, for each lane.
struct Place {
  Lanes x;
  Lanes y;
};

// Paints a row a vector at a time: `shade(index, beneath)` gives the new pixels of the vector whose
// first pixel is `index` in the row, and `shadeLast(index, left, beneath)` those of a last vector
// that holds only `left` pixels of the row; what it paints beyond them is not kept.
template <class Shade, class ShadeLast>
[[gnu::always_inline]] inline void ShadeVectors(Pixel* pixels, int count, Shade shade, ShadeLast shadeLast) {
  int done = 0;
  for (; done + kLanes <= count; done += kLanes) {
    Pixels beneath;
    std::memcpy(&beneath, pixels + done, sizeof beneath);
    const Pixels painted = shade(done, beneath);
    std::memcpy(pixels + done, &painted, sizeof painted);
  }
  const int left = count - done;
  if (left == 0) return;
  const Pixels painted = shadeLast(done, left, LoadFirst(pixels + done, left));
  StoreFirst(pixels + done, painted, left);
}

// `shade(place, beneath)` gives a vector of new pixels. `step` is how far a pixel moves the place.
template <class Shade>
[[gnu::always_inline]] inline void ShadeSpan(Pixel* pixels, int count, Vector2Int at, Vector2Int step, Shade shade) {
  const Lanes lanes = LaneNumbers();
  Place place{at.x + lanes * step.x, at.y + lanes * step.y};
  const Place stride{Lanes{} + step.x * kLanes, Lanes{} + step.y * kLanes};
  ShadeVectors(
      pixels, count,
      [&](int, Pixels beneath) {
        const Pixels painted = shade(place, beneath);
        place = {place.x + stride.x, place.y + stride.y};
        return painted;
      },
      [&](int done, int left, Pixels beneath) {
        // The spare lanes repeat the last pixel's place.
        const Lanes last = Lanes{} + (left - 1);
        const Lanes kept = lanes < last ? lanes : last;
        return shade(Place{at.x + (done + kept) * step.x, at.y + (done + kept) * step.y}, beneath);
      });
}

// The least of the lanes' places, which lie in order: the first lane's, unless the steps go
// backwards. Reading one end alone spares taking the vector apart.
inline int32_t LeastOf(Lanes places, int32_t step) { return step >= 0 ? places[0] : places[kLanes - 1]; }

inline Words FractionOf(Lanes fixed) { return Factors(Pixels(WeightAt(fixed))); }

// Whether every vector of the row finds its texels in one window of each of the two rows it reads,
// and the windows stay within the texture.
inline bool FitsWindows(const SpanJob& job, const Pixel* lower) {
  if constexpr (kWindow == 0) return false;
  const int64_t spread = std::abs(static_cast<int64_t>(job.step.x)) * (kLanes - 1);
  if (spread >= static_cast<int64_t>(kWindow - 2) << 16) return false;
  const int32_t furthest = std::max(job.at.x, job.at.x + job.step.x * (job.count - 1)) >> 16;
  return lower + furthest + kWindow <= job.texelsEnd;
}

// The texel at each lane's index and the one to its right.
inline std::pair<Pixels, Pixels> GatherBeside(const Pixel* base, Lanes index, ptrdiff_t right) {
  if (right == 0) {
    const Pixels texels = Gather(base, index);
    return {texels, texels};
  }
  return GatherPairs(base, index);
}

// Shades a row whose pixels each read one texel of each of two runs, from `upper` and from `lower`:
// `shade(upper, lower, beneath)` gets a vector of each. The texels are loaded whole.
template <class Shade>
[[gnu::always_inline]] inline void ShadeTexelRuns(Pixel* pixels, int count, const Pixel* upper, const Pixel* lower,
                                                  Shade shade) {
  int done = 0;
  for (; done + kLanes <= count; done += kLanes) {
    Pixels above, below, beneath;
    std::memcpy(&above, upper + done, sizeof above);
    std::memcpy(&below, lower + done, sizeof below);
    std::memcpy(&beneath, pixels + done, sizeof beneath);
    const Pixels painted = shade(above, below, beneath);
    std::memcpy(pixels + done, &painted, sizeof painted);
  }
  const int left = count - done;
  if (left == 0) return;
  // The spare lanes stay clear, and what is painted in them is not kept.
  const Pixels painted =
      shade(LoadFirst(upper + done, left), LoadFirst(lower + done, left), LoadFirst(pixels + done, left));
  StoreFirst(pixels + done, painted, left);
}

// Shades a row from what its pixels read across: `shade(index, beneath)` gets the index of the
// vector's first pixel in the row. The last vector reads on past the row's end, and keeps only the
// pixels of the row.
template <class Shade>
[[gnu::always_inline]] inline void ShadeAcross(Pixel* pixels, int count, Shade shade) {
  ShadeVectors(pixels, count, shade, [&](int done, int, Pixels beneath) { return shade(done, beneath); });
}

// A row of an upright quad reads two rows of the texture, the same two for every pixel. Mixing by a
// weight of nothing gives the first of the two as it is, so a row that falls on a row of texels
// reads that row alone (`kMixesDown` false), and one that falls on their columns reads no neighbours.
// Its four ways of reading stay in one function: cut into steps, even steps always inlined, the
// compiler lays the row's loops out otherwise and a dense run paints a tenth slower.
template <bool kTinted, bool kMixesDown>
void PaintUprightRow(const SpanJob& job) {
  const Pixel* const upper = job.texels + (job.at.y >> 16) * job.width;
  const Pixel* const lower = upper + job.down;
  const Words downward = Factors(Pixels{} + static_cast<Pixel>(WeightAt(job.at.y)));
  const Channels tints = Split(Pixels{} + job.tint);
  const ptrdiff_t right = job.right;
  const auto paint = [=](Channels source, Pixels beneath) {
    if constexpr (kTinted) source = Tinted(source, tints);
    return Over(source, beneath);
  };
  const auto shade = [=](Pixels a, Pixels b, Pixels c, Pixels d, Words across, Pixels beneath) {
    const Channels above = Mix(Split(a), Split(b), across);
    if constexpr (!kMixesDown) return paint(above, beneath);
    return paint(Mix(above, Mix(Split(c), Split(d), across), downward), beneath);
  };

  // One texel a pixel, from the texels' centres: every pixel shows its own texel.
  if (ShowsTexelsAsTheyAre(job.at.x, job.step.x)) {
    const Pixel* const first = upper + (job.at.x >> 16);
    ShadeTexelRuns(job.pixels, job.count, first, kMixesDown ? first + job.down : first,
                   [=](Pixels a, Pixels c, Pixels beneath) {
                     if (IsZero(a | c)) return beneath;
                     if constexpr (!kMixesDown) return paint(Split(a), beneath);
                     return paint(Mix(Split(a), Split(c), downward), beneath);
                   });
    return;
  }
  // Columns and weights laid out for every row of the piece, and a window of eight texels for each
  // half of a vector.
  if (kHalfWindow > 0 && job.columns != nullptr && lower + job.mostLeast + kHalfWindow <= job.texelsEnd) {
    const int32_t *columns = job.columns, *beside = job.beside, *least = job.least;
    const Pixel* const weights = job.weights;
    ShadeAcross(job.pixels, job.count, [=](int index, Pixels beneath) {
      const int32_t* const leastOf = least + index;
      const Halves above = LoadHalves(upper + leastOf[0], upper + leastOf[kLanes / 2]);
      Pixels weight;
      std::memcpy(&weight, weights + index, sizeof weight);
      if constexpr (!kMixesDown) {
        if (IsClear(above)) return beneath;
        const auto [a, b] = PickBeside(above, ColumnsOfHalves(columns + index, beside + index, leastOf));
        return shade(a, b, a, b, Words(weight), beneath);
      }
      const Halves below = LoadHalves(lower + leastOf[0], lower + leastOf[kLanes / 2]);
      if (IsClear(above) && IsClear(below)) return beneath;
      const HalfColumns picks = ColumnsOfHalves(columns + index, beside + index, leastOf);
      const auto [a, b] = PickBeside(above, picks);
      const auto [c, d] = PickBeside(below, picks);
      return shade(a, b, c, d, Words(weight), beneath);
    });
    return;
  }
  // A short run of texels loaded whole and picked from costs less than gathering them.
  if (FitsWindows(job, lower)) {
    const auto step = static_cast<int32_t>(right);
    const int32_t stepX = job.step.x;
    ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
      const int32_t first = LeastOf(place.x, stepX) >> 16;
      const Lanes column = (place.x >> 16) - first;
      const Window above = LoadWindow(upper + first);
      if constexpr (!kMixesDown) {
        if (IsClear(above)) return beneath;
        const Pixels a = Pick(above, column), b = Pick(above, column + step);
        return shade(a, b, a, b, FractionOf(place.x), beneath);
      }
      const Window below = LoadWindow(lower + first);
      // Clear texels leave the pixels as they are.
      if (IsClear(above) && IsClear(below)) return beneath;
      return shade(Pick(above, column), Pick(above, column + step), Pick(below, column), Pick(below, column + step),
                   FractionOf(place.x), beneath);
    });
    return;
  }
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
    const Lanes column = place.x >> 16;
    const auto [a, b] = GatherBeside(upper, column, right);
    if constexpr (!kMixesDown) {
      if (IsZero(a | b)) return beneath;
      return shade(a, b, a, b, FractionOf(place.x), beneath);
    }
    const auto [c, d] = GatherBeside(lower, column, right);
    if (IsZero(a | b | c | d)) return beneath;
    return shade(a, b, c, d, FractionOf(place.x), beneath);
  });
}

template <bool kTinted>
void PaintUprightSpan(const SpanJob& job) {
  if (FallsOnTexel(job.at.y)) {
    PaintUprightRow<kTinted, false>(job);
  } else {
    PaintUprightRow<kTinted, true>(job);
  }
}

// One row of the texture filtered across, for each pixel of an upright row, into `job.pixels`: the
// first half of what PaintUprightSpan does. `job.at.y` settles the row.
void FilterAcross(const SpanJob& job) {
  const Pixel* const row = job.texels + (job.at.y >> 16) * job.width;
  const ptrdiff_t right = job.right;
  if (FitsWindows(job, row)) {
    const auto step = static_cast<int32_t>(right);
    const int32_t stepX = job.step.x;
    ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels) {
      const int32_t first = LeastOf(place.x, stepX) >> 16;
      const Lanes column = (place.x >> 16) - first;
      const Window window = LoadWindow(row + first);
      if (IsClear(window)) return Pixels{};
      return Join(Mix(Split(Pick(window, column)), Split(Pick(window, column + step)), FractionOf(place.x)));
    });
    return;
  }
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels) {
    const auto [a, b] = GatherBeside(row, place.x >> 16, right);
    return Join(Mix(Split(a), Split(b), FractionOf(place.x)));
  });
}

// The second half: blends two rows filtered across by the fraction of `job.at.y`, and paints them
// over the pixels. A clear source leaves a pixel as it is, so skipping one changes nothing.
template <bool kTinted>
void MixDownSpan(const SpanJob& job, const Pixel* above, const Pixel* below) {
  const Words downward = Factors(Pixels{} + static_cast<Pixel>(WeightAt(job.at.y)));
  const Channels tints = Split(Pixels{} + job.tint);
  ShadeTexelRuns(job.pixels, job.count, above, below, [=](Pixels upper, Pixels lower, Pixels beneath) {
    if (IsZero(upper | lower)) return beneath;
    Channels source = Mix(Split(upper), Split(lower), downward);
    if constexpr (kTinted) source = Tinted(source, tints);
    return Over(source, beneath);
  });
}

// Whether each vector of a turned row lies within one window across and `kRows - 2` rows down, so
// that the rows it reads are among `kRows`, and these windows stay within the texture.
template <int kRows>
bool FitsTurnedWindows(const SpanJob& job) {
  if constexpr (kWindow == 0) return false;
  if (job.down == 0) return false;
  const int64_t spreadX = std::abs(static_cast<int64_t>(job.step.x)) * (kLanes - 1);
  const int64_t spreadY = std::abs(static_cast<int64_t>(job.step.y)) * (kLanes - 1);
  if (spreadX >= static_cast<int64_t>(kWindow - 2) << 16 || spreadY >= int64_t{kRows - 2} << 16) return false;
  const Vector2Int last = job.at + job.step * (job.count - 1);
  const Vector2Int furthest = glm::max(job.at, last) >> 16;
  return job.texels + (furthest.y + kRows - 1) * job.width + furthest.x + kWindow <= job.texelsEnd;
}

// Paints a turned row from windows of `kRows` rows. `shade(a, b, c, d, place, beneath)` gets the
// texel at each lane's place, the one to its right, and the two below them.
template <int kRows, class Shade>
[[gnu::flatten]] void ShadeTurnedFromWindows(const SpanJob& job, Shade shade) {
  const Pixel* const texels = job.texels;
  const ptrdiff_t width = job.width;
  const auto step = static_cast<int32_t>(job.right);
  const Vector2Int steps = job.step;
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
    const int32_t firstColumn = LeastOf(place.x, steps.x) >> 16;
    const int32_t firstRow = LeastOf(place.y, steps.y) >> 16;
    const Lanes column = (place.x >> 16) - firstColumn;
    // How many rows below the first each lane's upper row lies.
    const Lanes below = (place.y >> 16) - firstRow;
    const Pixel* const corner = texels + firstRow * width + firstColumn;
    Window windows[kRows];
    bool isClear = true;
#pragma GCC unroll 4
    for (int row = 0; row < kRows; ++row) {
      windows[row] = LoadWindow(corner + row * width);
      isClear = isClear && IsClear(windows[row]);
    }
    if (isClear) return beneath;
    const auto pick = [&](int row, Lanes at) {
      Pixels picked = Pick(windows[row], at);
#pragma GCC unroll 4
      for (int further = 1; further < kRows - 1; ++further) {
        picked = below == further ? Pick(windows[row + further], at) : picked;
      }
      return picked;
    };
    return shade(pick(0, column), pick(0, column + step), pick(1, column), pick(1, column + step), place, beneath);
  });
}

// Any other row moves through the texture along both axes.
template <bool kTinted>
void PaintTurnedSpan(const SpanJob& job) {
  const Pixel* const texels = job.texels;
  const ptrdiff_t right = job.right, down = job.down, width = job.width;
  const Channels tints = Split(Pixels{} + job.tint);
  const auto shade = [=](Pixels a, Pixels b, Pixels c, Pixels d, Place place, Pixels beneath) {
    const Words across = FractionOf(place.x);
    Channels source = Mix(Mix(Split(a), Split(b), across), Mix(Split(c), Split(d), across), FractionOf(place.y));
    if constexpr (kTinted) source = Tinted(source, tints);
    return Over(source, beneath);
  };

  // Rows that fall steeply through the texture read more rows a vector; loading four of them whole
  // still costs less than gathering.
  if (FitsTurnedWindows<3>(job)) {
    ShadeTurnedFromWindows<3>(job, shade);
    return;
  }
  if (FitsTurnedWindows<4>(job)) {
    ShadeTurnedFromWindows<4>(job, shade);
    return;
  }
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
    const Lanes index = (place.y >> 16) * static_cast<int32_t>(width) + (place.x >> 16);
    const auto [a, b] = GatherBeside(texels, index, right);
    const auto [c, d] = GatherBeside(texels + down, index, right);
    if (IsZero(a | b | c | d)) return beneath;
    return shade(a, b, c, d, place, beneath);
  });
}

// Lays out what the pixels from `first` to `end` of a row of `job.count` pixels from `job.at` read
// across, each of the four one after another with room for `padded` pixels; those past the last read
// as the last one does. `end` and `padded` are whole numbers of the widest vectors. Gives the greatest
// of the least columns laid out.
int32_t LayOutColumns(const SpanJob& job, int first, int end, int padded, int32_t* across) {
  const Lanes lanes = LaneNumbers();
  const Lanes last = Lanes{} + (job.count - 1);
  const auto columnOf = [&](Lanes index) { return (job.at.x + (index < last ? index : last) * job.step.x) >> 16; };
  Lanes most = Lanes{} + std::numeric_limits<int32_t>::min();
  for (int index = first; index < end; index += kLanes) {
    const Lanes indices = lanes + index;
    const Lanes x = job.at.x + (indices < last ? indices : last) * job.step.x;
    const Lanes columns = x >> 16, further = columnOf(indices + 3);
    const Lanes least = columns < further ? columns : further;
    most = most > least ? most : least;
    std::memcpy(across + index, &columns, sizeof columns);
    const Lanes beside = columns + static_cast<int32_t>(job.right);
    std::memcpy(across + padded + index, &beside, sizeof beside);
    std::memcpy(across + 2 * padded + index, &least, sizeof least);
    const Words weights = FractionOf(x);
    std::memcpy(across + 3 * padded + index, &weights, sizeof weights);
  }
  int32_t mostLeast = most[0];
  for (int lane = 1; lane < kLanes; ++lane) mostLeast = std::max(mostLeast, most[lane]);
  return mostLeast;
}

// `job.tint` is the colour, already tinted.
void FillSpan(const SpanJob& job) {
  if (IsOpaque(job.tint)) {
    std::fill_n(job.pixels, job.count, job.tint);
    return;
  }
  const Channels source = Split(Pixels{} + job.tint);
  ShadeSpan(job.pixels, job.count, {}, {}, [=](Place, Pixels beneath) { return Over(source, beneath); });
}

constexpr Kernels kKernels{
    .halfWindow = kHalfWindow,
    .layOutColumns = LayOutColumns,
    .upright = {PaintUprightSpan<false>, PaintUprightSpan<true>},
    .turned = {PaintTurnedSpan<false>, PaintTurnedSpan<true>},
    .fill = FillSpan,
    .filterAcross = FilterAcross,
    .mixDown = {MixDownSpan<false>, MixDownSpan<true>},
};
