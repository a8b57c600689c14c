#include "host/raster/painter.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/process_state.h"
#include "host/raster/quad_list.h"
#include "host/thread_crew.h"

namespace {

using Clip = QuadList::Clip;

// A thread paints a band of rows at a time. Along a row, the painter skips cells of pixels that an
// opaque quad in front covers whole.
constexpr int kBandHeight = 16;
constexpr int kCellWidth = 8;
constexpr int kMostThreads = 1 + kPainterHelpers;
// Pixels in the widest vector of any set of instructions.
constexpr int kMostLanes = 16;
// What a watched painting tells its watch of at least, in rows: a window that takes each waits for the
// display server, so a few large slices do better than many small ones.
constexpr int kSliceHeight = 32 * kBandHeight;
constexpr Pixel kWhite = 0xffffffff;
// Texel coordinates have sixteen bits of fraction.
constexpr float kFixedOne = 65536;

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

// The compiler's portable vectors, which use SSE2 on any x86-64 processor.
namespace portable {
constexpr int kLanes = 4;
inline auto Gather(const Pixel* base, auto index) {
  Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))) texels;
  for (int lane = 0; lane < kLanes; ++lane) texels[lane] = base[index[lane]];
  return texels;
}
// The texels at the lanes' indices, and those just after them.
inline auto GatherPairs(const Pixel* base, auto index) {
  return std::pair{Gather(base, index), Gather(base + 1, index)};
}
inline bool IsZero(auto pixels) {
  const auto halves = std::bit_cast<std::array<uint64_t, 2>>(pixels);
  return (halves[0] | halves[1]) == 0;
}
inline auto Least(auto a, auto b) { return a < b ? a : b; }
// The first `count` pixels, fewer than a vector's; the other lanes are clear.
inline auto LoadFirst(const Pixel* pixels, int count) {
  Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))) first{};
  std::memcpy(&first, pixels, count * sizeof(Pixel));
  return first;
}
inline void StoreFirst(Pixel* pixels, auto vector, int count) { std::memcpy(pixels, &vector, count * sizeof(Pixel)); }
// Texels that one row of a vector can read without gathering them one by one; none here.
constexpr int kWindow = 0;
struct Window {};
inline Window LoadWindow(const Pixel*) { return {}; }
inline bool IsClear(Window) { return false; }
inline auto Pick(Window, auto index) { return Gather(nullptr, index); }
// Nor windows of half a vector.
#include "host/raster/painter_no_halves.h"

#include "host/raster/painter_kernels.h"
}  // namespace portable

#if defined(__x86_64__)
#pragma GCC push_options
#pragma GCC target("avx2,bmi2")
namespace avx2 {
constexpr int kLanes = 8;
constexpr int kWindow = 16;
struct Window {
  __m256i low;
  __m256i high;
};
inline Window LoadWindow(const Pixel* texels) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 8))};
}
inline bool IsClear(const Window& window) {
  const __m256i either = _mm256_or_si256(window.low, window.high);
  return _mm256_testz_si256(either, either);
}
inline auto Pick(const Window& window, auto index) {
  const __m256i lanes = __builtin_bit_cast(__m256i, index);
  const __m256i low = _mm256_permutevar8x32_epi32(window.low, lanes);
  const __m256i high = _mm256_permutevar8x32_epi32(window.high, lanes);
  const __m256i picked = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7)));
  return __builtin_bit_cast(Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))), picked);
}
// Where a row steps less than two texels a pixel, each half of a vector finds its texels and those to
// their right among eight texels from the least column of the half, so that a permute picks both
// from a window of eight.
constexpr int kHalfWindow = 8;
struct Halves {
  __m256i low;
  __m256i high;
};
inline Halves LoadHalves(const Pixel* low, const Pixel* high) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(low)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high))};
}
inline bool IsClear(const Halves& halves) {
  const __m256i either = _mm256_or_si256(halves.low, halves.high);
  return _mm256_testz_si256(either, either);
}
// From the least column of each half: for the first half, its pixels' columns and then those to
// their right; for the second, those to the right first.
struct HalfColumns {
  __m256i low;
  __m256i high;
};
inline HalfColumns ColumnsOfHalves(const int32_t* columns, const int32_t* beside, const int32_t* least) {
  const auto load = [](const int32_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(load(columns)), load(beside), 1);
  const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(load(beside + 4)), load(columns + 4), 1);
  return {_mm256_sub_epi32(low, _mm256_set1_epi32(least[0])), _mm256_sub_epi32(high, _mm256_set1_epi32(least[4]))};
}
// Each lane's texel, and the one to its right.
inline auto PickBeside(const Halves& halves, const HalfColumns& columns) {
  using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  const __m256i low = _mm256_permutevar8x32_epi32(halves.low, columns.low);
  const __m256i high = _mm256_permutevar8x32_epi32(halves.high, columns.high);
  const __m256i texels = _mm256_blend_epi32(low, high, 0xf0);
  const __m256i beside = _mm256_permute4x64_epi64(_mm256_blend_epi32(high, low, 0xf0), 0x4e);
  return std::pair{__builtin_bit_cast(Pixels, texels), __builtin_bit_cast(Pixels, beside)};
}
inline auto Gather(const Pixel* base, auto index) {
  const __m256i texels =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), __builtin_bit_cast(__m256i, index), 4);
  return __builtin_bit_cast(Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))), texels);
}
// Two texels side by side are one load of eight bytes, which halves the loads a gather makes.
inline auto GatherPairs(const Pixel* base, auto index) {
  using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  const __m256i lanes = __builtin_bit_cast(__m256i, index);
  const auto* pairs = reinterpret_cast<const long long*>(base);
  // Each 128-bit half holds two pairs; the firsts go to the low half and the seconds to the high one.
  const __m256i apart = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i low =
      _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(lanes), 4), apart);
  const __m256i high =
      _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(lanes, 1), 4), apart);
  return std::pair{__builtin_bit_cast(Pixels, _mm256_permute2x128_si256(low, high, 0x20)),
                   __builtin_bit_cast(Pixels, _mm256_permute2x128_si256(low, high, 0x31))};
}
inline bool IsZero(auto pixels) {
  const __m256i vector = __builtin_bit_cast(__m256i, pixels);
  return _mm256_testz_si256(vector, vector);
}
inline auto Least(auto a, auto b) {
  const __m256i least = _mm256_min_epu16(__builtin_bit_cast(__m256i, a), __builtin_bit_cast(__m256i, b));
  return __builtin_bit_cast(decltype(a), least);
}
// A masked load reads nothing beyond the pixels, and a masked store writes nothing beyond them.
inline __m256i FirstLanes(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline auto LoadFirst(const Pixel* pixels, int count) {
  const __m256i first = _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), FirstLanes(count));
  return __builtin_bit_cast(Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))), first);
}
inline void StoreFirst(Pixel* pixels, auto vector, int count) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), FirstLanes(count), __builtin_bit_cast(__m256i, vector));
}
#include "host/raster/painter_kernels.h"
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx2,bmi2")
namespace avx512 {
constexpr int kLanes = 16;
constexpr int kWindow = 32;
struct Window {
  __m512i low;
  __m512i high;
};
inline Window LoadWindow(const Pixel* texels) { return {_mm512_loadu_si512(texels), _mm512_loadu_si512(texels + 16)}; }
inline bool IsClear(const Window& window) {
  return _mm512_test_epi32_mask(window.low, window.low) == 0 && _mm512_test_epi32_mask(window.high, window.high) == 0;
}
inline auto Pick(const Window& window, auto index) {
  const __m512i picked = _mm512_permutex2var_epi32(window.low, __builtin_bit_cast(__m512i, index), window.high);
  return __builtin_bit_cast(Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))), picked);
}
// A window of twice the vector's width picks in one instruction already.
#include "host/raster/painter_no_halves.h"
inline auto Gather(const Pixel* base, auto index) {
  // The masked form, since the plain one starts from a register the compiler calls uninitialised.
  const __m512i texels =
      _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xffff, __builtin_bit_cast(__m512i, index), base, 4);
  return __builtin_bit_cast(Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))), texels);
}
inline auto GatherPairs(const Pixel* base, auto index) {
  using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  const __m512i lanes = __builtin_bit_cast(__m512i, index);
  const auto gather = [base](__m256i half) {
    return _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), 0xff, half, base, 4);
  };
  const __m512i low = gather(_mm512_castsi512_si256(lanes)), high = gather(_mm512_extracti64x4_epi64(lanes, 1));
  const __m512i firsts = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i seconds = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  return std::pair{__builtin_bit_cast(Pixels, _mm512_permutex2var_epi32(low, firsts, high)),
                   __builtin_bit_cast(Pixels, _mm512_permutex2var_epi32(low, seconds, high))};
}
inline bool IsZero(auto pixels) {
  const __m512i vector = __builtin_bit_cast(__m512i, pixels);
  return _mm512_test_epi32_mask(vector, vector) == 0;
}
inline auto Least(auto a, auto b) {
  const __m512i least = _mm512_min_epu16(__builtin_bit_cast(__m512i, a), __builtin_bit_cast(__m512i, b));
  return __builtin_bit_cast(decltype(a), least);
}
// The first `count` pixels, fewer than a vector's; the other lanes are clear.
inline auto LoadFirst(const Pixel* pixels, int count) {
  Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))) first{};
  std::memcpy(&first, pixels, count * sizeof(Pixel));
  return first;
}
inline void StoreFirst(Pixel* pixels, auto vector, int count) { std::memcpy(pixels, &vector, count * sizeof(Pixel)); }
#include "host/raster/painter_kernels.h"
}  // namespace avx512
#pragma GCC pop_options
#endif

struct Path {
  std::string_view name;
  const Kernels* kernels;
  bool (*isSupported)();
};

const Path kPaths[] = {
#if defined(__x86_64__)
    // Each path is taken only where the processor has every feature its code is built for.
    {"avx512", &avx512::kKernels,
     [] {
       return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
              __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
     }},
    {"avx2", &avx2::kKernels, [] { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2"); }},
#endif
    {"portable", &portable::kKernels, [] { return true; }},
};

struct Choice {
  const Path* path = &*std::ranges::find_if(kPaths, [](const Path& path) { return path.isSupported(); });
};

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
  // For an upright piece that reaches an area: where its first column of pixels falls across the
  // texture, and how far each next one steps, in texels with sixteen bits of fraction. Every row and
  // every band reads the same columns.
  int firstColumn = 0;
  int stepAcross = 0;
};

// How far into its texture a piece reads, in texels with sixteen bits of fraction.
Vector2Int LastTexel(const Texture& texture) {
  return glm::max((texture.Size() - 1) * static_cast<int>(kFixedOne) - 1, 0);
}

// Where the centre of a pixel falls in the piece's texture.
[[gnu::always_inline]] inline Vector2Int TexelAt(const Piece& piece, Vector2Int lastTexel, int x, int y) {
  const Vector2 texel =
      glm::clamp(piece.toTexels.Point(QuadRules::CentreOf(x, y)), Vector2{}, Vector2(piece.texture->Size()));
  // The nudge keeps a sprite that lies exactly on the pixels from being blurred by rounding.
  return glm::min(Vector2Int(texel * kFixedOne) + 128, lastTexel);
}

void LayOutAcross(Piece& piece) {
  if (!piece.isUpright) return;
  const Vector2Int lastTexel = LastTexel(*piece.texture);
  const Clip& box = piece.box;
  const Vector2Int first = TexelAt(piece, lastTexel, box.min.x, box.min.y);
  const Vector2Int last = TexelAt(piece, lastTexel, box.max.x - 1, box.min.y);
  piece.firstColumn = first.x;
  piece.stepAcross = (last.x - first.x) / std::max(box.max.x - box.min.x - 1, 1);
}

// Where a row enters and leaves a convex shape.
Vector2 Crossing(std::span<const Vector2> shape, float y) {
  Vector2 crossing{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  Vector2 previous = shape.back();
  for (const Vector2 point : shape) {
    const auto [top, bottom] = point.y < previous.y ? std::pair{point, previous} : std::pair{previous, point};
    previous = point;
    if (y < top.y || y >= bottom.y) continue;
    const float x = top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
    crossing = {std::min(crossing.x, x), std::max(crossing.y, x)};
  }
  return crossing;
}

Clip Intersection(const Clip& a, const Clip& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

Pixel TintedTexel(Pixel texel, Pixel tint) {
  Pixel tinted = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    tinted |= ((texel >> shift & 0xff) * ((tint >> shift & 0xff) + 1) >> 8) << shift;
  }
  return tinted;
}

// The first three points of the shape and of the texels settle how the texture lies on it.
void AddPiece(std::vector<Piece>& pieces, size_t order, const Clip& clip, const Texture& texture,
              std::span<const Vector2> shape, std::span<const Vector2> texels, const QuadList::Quad& quad,
              bool isUpright) {
  const auto [top, bottom] = std::ranges::minmax(shape, {}, [](Vector2 point) { return point.y; });
  const auto [left, right] = std::ranges::minmax(shape, {}, [](Vector2 point) { return point.x; });
  const Clip box{
      {QuadRules::FirstPixel(left.x, clip.min.x, clip.max.x), QuadRules::FirstPixel(top.y, clip.min.y, clip.max.y)},
      {QuadRules::FirstPixel(right.x, clip.min.x, clip.max.x),
       QuadRules::FirstPixel(bottom.y, clip.min.y, clip.max.y)}};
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
      .isFill = texels[0] == texels[2],
      .tint = quad.tint,
  });
  std::ranges::copy(shape, piece.shape.begin());
}

// The pixels that a quad's box covers within the clip.
Clip BoxOf(const Corners& pixels, const Clip& clip) {
  const auto [left, right] = std::ranges::minmax({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
  const auto [top, bottom] = std::ranges::minmax({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
  return {
      {QuadRules::FirstPixel(left, clip.min.x, clip.max.x), QuadRules::FirstPixel(top, clip.min.y, clip.max.y)},
      {QuadRules::FirstPixel(right, clip.min.x, clip.max.x), QuadRules::FirstPixel(bottom, clip.min.y, clip.max.y)}};
}

// The pieces of the quads of the orders from `orders.first` to before `orders.second` that reach into
// `reach`: the others have nothing to paint in the areas.
void PiecesOf(const QuadList& list, const Clip& reach, std::pair<size_t, size_t> orders, std::vector<Piece>& pieces) {
  pieces.clear();
  pieces.reserve(list.Quads().size());
  for (const QuadList::Batch& batch : list.Batches()) {
    const size_t first = std::max(batch.firstQuad, orders.first);
    const size_t end = std::min(batch.firstQuad + batch.quadCount, orders.second);
    const Clip clip = Intersection(batch.clip, reach);
    if (clip.IsEmpty()) continue;
    for (size_t order = first; order < end; ++order) {
      const auto& quad = list.Quads()[order];
      const auto& [pixels, texels, tint, opaque] = quad;
      if (BoxOf(pixels, clip).IsEmpty()) continue;
      if (QuadRules::IsParallelogram(pixels) && QuadRules::IsParallelogram(texels)) {
        AddPiece(pieces, order, batch.clip, *batch.texture, pixels, texels, quad, QuadRules::IsUpright(pixels, texels));
        continue;
      }
      for (const int middle : {1, 3}) {
        AddPiece(pieces, order, batch.clip, *batch.texture, std::array{pixels[0], pixels[middle], pixels[2]},
                 std::array{texels[0], texels[middle], texels[2]}, quad, false);
      }
    }
  }
}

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

// Paints the piece within the band. Each row is laid out over the whole piece, whatever part of it
// the band holds: where a texel lands never depends on which part of the picture is being painted.
void PaintPiece(Texture& target, const Piece& piece, Band& band, const Kernels& kernels) {
  const Texture& texture = *piece.texture;
  const Vector2Int lastTexel = LastTexel(texture);
  const auto texelAt = [&](int x, int y) __attribute__((always_inline)) { return TexelAt(piece, lastTexel, x, y); };
  // The row of texels down at a pixel, as `TexelAt` finds it. Along a row of an upright piece only
  // the row changes, and the columns across stay those of the first row.
  const auto rowAt = [&](int x, int y) __attribute__((always_inline)) {
    const Affine& toTexels = piece.toTexels;
    const float down =
        toTexels.xAxis.y * (x + QuadRules::kCentre) + toTexels.yAxis.y * (y + QuadRules::kCentre) + toTexels.origin.y;
    const float texel = glm::clamp(down, 0.0f, static_cast<float>(texture.Height()));
    return std::min(static_cast<int>(texel * kFixedOne) + 128, lastTexel.y);
  };
  const std::span shape(piece.shape.data(), piece.corners);
  const bool isTinted = piece.tint != kWhite;
  SpanJob job{
      .texels = texture.Row(0),
      .texelsEnd = texture.Row(texture.Height()),
      .width = texture.Width(),
      .right = texture.Width() > 1 ? 1 : 0,
      .down = texture.Height() > 1 ? texture.Width() : 0,
      .tint = piece.tint,
  };
  const SpanKernel kernel = piece.isFill      ? kernels.fill
                            : piece.isUpright ? kernels.upright[isTinted]
                                              : kernels.turned[isTinted];

  const Clip& box = piece.box;
  const int firstRow = std::max(box.min.y, band.area.min.y), endRow = std::min(box.max.y, band.area.max.y);
  // Every row of an upright piece steps through the same columns of the texture.
  Vector2Int firstTexel{};
  if (piece.isUpright) {
    firstTexel.x = piece.firstColumn;
    job.step = {piece.stepAcross, 0};
  }
  // An upright piece that stretches its texture downwards reads each two rows of texels for several
  // rows of pixels: it filters each row across once, for the pixels that the band holds, and keeps it.
  // Unless each pixel shows a texel of its own: then the rows of texels are what filtering would give.
  const bool showsTexels = job.step.x == 1 << 16 && (firstTexel.x & 0xff00) == 0;
  const bool keepsRows = piece.isUpright && !piece.isFill && std::abs(piece.toTexels.yAxis.y) < 1 && !showsTexels;
  band.filteredRows = {-1, -1};
  // Rows that step less than two texels a pixel read their columns and weights across, the same for
  // every row, from a layout made once in the band for the pixels that show.
  const bool laysOutColumns = piece.isUpright && !piece.isFill && !keepsRows && !showsTexels &&
                              kernels.halfWindow > 0 && std::abs(job.step.x) < 2 << 16;
  // The pixels laid out so far, counted from the first that the band holds, and where each of the
  // four starts. The last vector of a run reads on up to a vector beyond its last pixel.
  int laidFirst = 0, laidEnd = 0;
  std::array<int32_t*, 4> laidOut{};
  constexpr int kReadsPast = 2 * kMostLanes;
  // Seldom called, and kept out of the loop over runs.
  const auto layOutColumns = [&](int from, int to, Vector2Int at, int first, int end) __attribute__((noinline)) {
    const int padded = (to - from + kReadsPast + kMostLanes - 1) / kMostLanes * kMostLanes;
    if (laidFirst == laidEnd) {
      // Only grown: what it held is laid out again before it is read.
      if (band.across.size() < static_cast<size_t>(padded) * 4) band.across.resize(static_cast<size_t>(padded) * 4);
      for (size_t part = 0; part < laidOut.size(); ++part) laidOut[part] = band.across.data() + part * padded;
      job.mostLeast = std::numeric_limits<int32_t>::min();
    }
    const auto layOut = [&](int layFirst, int layEnd) {
      const int aligned = layFirst / kMostLanes * kMostLanes;
      const int until = std::min(padded, (layEnd + kReadsPast + kMostLanes - 1) / kMostLanes * kMostLanes);
      SpanJob row = job;
      row.count = to - from;
      row.at = at;
      job.mostLeast = std::max(job.mostLeast, kernels.layOutColumns(row, aligned, until, padded, band.across.data()));
    };
    // Only what the runs of pixels showing read; what a quad in front hides is not.
    if (laidFirst == laidEnd) {
      layOut(first, end);
      laidFirst = first;
      laidEnd = end;
      return;
    }
    if (first < laidFirst) layOut(first, laidFirst);
    if (end > laidEnd) layOut(laidEnd, end);
    laidFirst = std::min(first, laidFirst);
    laidEnd = std::max(end, laidEnd);
  };
  const auto filteredRow = [&](int row, int other, int from, int to, Vector2Int at) -> const Pixel* {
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
  };
  // Where nothing in front covers an upright piece, each of its rows paints all the pixels of the
  // one before, reading the same columns, from a row of texels of its own.
  if (piece.isUpright && !keepsRows && static_cast<ptrdiff_t>(piece.order) >= band.latestStart) {
    const int first = box.min.x;
    const int from = std::max(first, band.area.min.x), to = std::min(box.max.x, band.area.max.x);
    if (from >= to) return;
    job.count = to - from;
    job.at.x = firstTexel.x + job.step.x * (from - first);
    if (laysOutColumns) {
      layOutColumns(from, to, {job.at.x, rowAt(first, firstRow)}, 0, to - from);
      job.columns = laidOut[0];
      job.beside = laidOut[1];
      job.least = laidOut[2];
      job.weights = reinterpret_cast<const Pixel*>(laidOut[3]);
    }
    for (int y = firstRow; y < endRow; ++y) {
      job.pixels = target.Row(y) + from;
      job.at.y = rowAt(first, y);
      if (piece.isFill) job.tint = TintedTexel(texture.Row(job.at.y >> 16)[firstTexel.x >> 16], piece.tint);
      kernel(job);
    }
    return;
  }
  for (int y = firstRow; y < endRow; ++y) {
    int first = box.min.x, end = box.max.x;
    if (!piece.isUpright) {
      const Vector2 crossing = Crossing(shape, y + QuadRules::kCentre);
      first = QuadRules::FirstPixel(crossing.x, box.min.x, box.max.x);
      end = QuadRules::FirstPixel(crossing.y, box.min.x, box.max.x);
    }
    const int from = std::max(first, band.area.min.x), to = std::min(end, band.area.max.x);
    if (from >= to) continue;

    // Runs continue the row's steps, so a row cut into runs is painted as it would be whole.
    const Vector2Int start = piece.isUpright ? Vector2Int{firstTexel.x, rowAt(first, y)} : texelAt(first, y);
    if (!piece.isUpright) job.step = (texelAt(end - 1, y) - start) / std::max(end - first - 1, 1);
    if (piece.isFill) job.tint = TintedTexel(texture.Row(start.y >> 16)[start.x >> 16], piece.tint);
    if (keepsRows) {
      const int upper = start.y >> 16, lower = job.down == 0 ? upper : upper + 1;
      const Pixel *above = nullptr, *below = nullptr;
      // Inlined, as every run's call would cost as much as painting a short run.
      const auto paintRun = [&](int runFirst, int runEnd) __attribute__((always_inline)) {
        if (above == nullptr) {
          const Vector2Int at = start + job.step * (from - first);
          above = filteredRow(upper, lower, from, to, at);
          below = filteredRow(lower, upper, from, to, at);
        }
        job.pixels = target.Row(y) + runFirst;
        job.count = runEnd - runFirst;
        job.at = start;
        kernels.mixDown[isTinted](job, above + (runFirst - from), below + (runFirst - from));
      };
      ForEachShowingRun(band, y, static_cast<ptrdiff_t>(piece.order), from, to, paintRun);
      continue;
    }
    const auto paintRun = [&](int runFirst, int runEnd) __attribute__((always_inline)) {
      job.pixels = target.Row(y) + runFirst;
      job.count = runEnd - runFirst;
      job.at = start + job.step * (runFirst - first);
      if (laysOutColumns) {
        const int index = runFirst - from;
        if (index < laidFirst || runEnd - from > laidEnd) {
          layOutColumns(from, to, start + job.step * (from - first), index, runEnd - from);
        }
        job.columns = laidOut[0] + index;
        job.beside = laidOut[1] + index;
        job.least = laidOut[2] + index;
        job.weights = reinterpret_cast<const Pixel*>(laidOut[3] + index);
      }
      kernel(job);
    };
    ForEachShowingRun(band, y, static_cast<ptrdiff_t>(piece.order), from, to, paintRun);
  }
}

// Paints the pieces, those of the part's orders that reach into it. Only those of them that are opaque
// hide what is beneath, for what lies beneath the first is already in the target, and what lies beyond
// the last is left out.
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
    // Only cells that lie wholly within the opaque pixels, or whose pixels beyond them lie beyond the area.
    const int firstCell = opaque.min.x == area.min.x ? band.firstCell : (opaque.min.x + kCellWidth - 1) / kCellWidth;
    const int endCell = opaque.max.x == area.max.x ? band.firstCell + band.cellsAcross : opaque.max.x / kCellWidth;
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
    if (static_cast<ptrdiff_t>(piece->order) >= coveredFrom) PaintPiece(target, *piece, band, kernels);
  }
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

// Lays out, for each part, the pieces of its orders that reach into it. Many small parts, such as the
// boxes around twinkling stars, then each go through their own few pieces, not all of their band's.
void PiecesOfParts(std::span<const PaintArea> parts, int height, Layout& layout) {
  const size_t bandCount = static_cast<size_t>((height + kBandHeight - 1) / kBandHeight);
  layout.bandStarts.assign(bandCount + 1, 0);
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
        if (part.clip.max.x <= box.min.x || part.clip.max.y <= box.min.y || part.clip.min.y >= box.max.y) continue;
        if (piece.order < part.first || piece.order >= part.end) continue;
        layout.reaching.emplace_back(layout.byLeft[at], &piece);
        if (!reaches) LayOutAcross(piece);
        reaches = true;
      }
    }
  }
  // Pieces come in painting order, and keep it within each part.
  layout.partStarts.assign(parts.size() + 1, 0);
  for (const auto& [part, piece] : layout.reaching) ++layout.partStarts[part + 1];
  for (size_t part = 0; part < parts.size(); ++part) layout.partStarts[part + 1] += layout.partStarts[part];
  layout.partPieces.resize(layout.reaching.size());
  next.assign(layout.partStarts.begin(), layout.partStarts.end() - 1);
  for (const auto& [part, piece] : layout.reaching) layout.partPieces[next[part]++] = piece;
}

// The innermost watch of this thread's paintings.
thread_local RowsWatch* watching = nullptr;

}  // namespace

RowsWatch::RowsWatch(const Texture& target, std::function<void(Texture::Rows)> done)
    : target(target), done(std::move(done)), outer(std::exchange(watching, this)) {}

RowsWatch::~RowsWatch() { watching = outer; }

std::vector<std::string_view> PainterPaths() {
  std::vector<std::string_view> names;
  for (const Path& path : kPaths) {
    if (path.isSupported()) names.push_back(path.name);
  }
  return names;
}

void UsePainterPath(std::string_view name) {
  const auto* path = std::ranges::find_if(kPaths, [&](const Path& path) { return path.name == name; });
  if (path == std::end(kPaths) || !path->isSupported()) {
    throw std::invalid_argument("This processor has no painter path called " + std::string(name));
  }
  ProcessState<Choice>().path = path;
}

void CopyBoxes(const Texture& from, Texture& to, std::span<const Clip> boxes, int shift) {
  // Copying this many pixels takes about as long as waking a helper costs.
  constexpr int64_t kPixelsForAHelper = 256 * 1024;
  // Tall boxes are shared out a few rows at a time.
  constexpr int kRowsAtATime = 32;
  if (boxes.empty()) return;
  thread_local std::vector<Clip> kept;
  // The helpers read the caller's pieces, not their own.
  std::vector<Clip>& pieces = kept;
  pieces.clear();
  int64_t pixels = 0;
  Texture::Rows rows{boxes.front().min.y, boxes.front().max.y};
  for (const auto& [min, max] : boxes) {
    for (int top = min.y; top < max.y; top += kRowsAtATime) {
      pieces.push_back({{min.x, top}, {max.x, std::min(top + kRowsAtATime, max.y)}});
    }
    pixels += int64_t{max.x - min.x} * (max.y - min.y);
    rows = {std::min(rows.first, min.y), std::max(rows.end, max.y)};
  }
  PainterCrew().ForEach(pieces.size(), pixels, kPixelsForAHelper, [&](size_t index) {
    const auto& [min, max] = pieces[index];
    for (int row = min.y; row < max.y; ++row)
      std::copy(from.Row(row) + min.x, from.Row(row) + max.x, to.Row(row) + min.x + shift);
  });
  to.MarkChanged(rows);
}

ThreadCrew& PainterCrew() {
  // The helpers sleep between pictures rather than start for each.
  static ThreadCrew crew(kPainterHelpers);
  return crew;
}

void PaintInto(Texture& target, const QuadList& list) {
  const Clip whole{{0, 0}, target.Size()};
  PaintInto(target, list, std::span(&whole, 1));
}

void PaintInto(Texture& target, const QuadList& list, std::span<const Clip> areas) {
  std::vector<PaintArea> whole(areas.size());
  std::ranges::transform(areas, whole.begin(), [](const Clip& clip) { return PaintArea{clip}; });
  PaintInto(target, list, whole);
}

void PaintInto(Texture& target, const QuadList& list, std::span<const PaintArea> areas) {
  // Painting this many pixels takes about a millisecond; a screen left alone repaints a little every
  // frame, and wakes no helper for it.
  constexpr int64_t kPixelsForAHelper = 4 * 96 * 540;
  if (target.Size() != list.Size()) throw std::invalid_argument("The target and the draw list differ in size");
  const Kernels& kernels = *ProcessState<Choice>().path->kernels;

  // Areas are cut along the bands' edges, so that each part lies in one band.
  const Clip whole{{0, 0}, target.Size()};
  std::vector<PaintArea> parts;
  int64_t pixels = 0;
  Texture::Rows rows{target.Height(), 0};
  // All that the areas hold, and the quads painted in any of them.
  Clip reach{target.Size(), {0, 0}};
  std::pair<size_t, size_t> orders{std::numeric_limits<size_t>::max(), 0};
  for (const PaintArea& area : areas) {
    const Clip cut = Intersection(area.clip, whole);
    // Painting from the first quad paints the background, even with no quad.
    if (cut.IsEmpty() || (area.first > 0 && area.first >= area.end)) continue;
    reach = {glm::min(reach.min, cut.min), glm::max(reach.max, cut.max)};
    orders = {std::min(orders.first, area.first), std::max(orders.second, area.end)};
    for (int top = cut.min.y; top < cut.max.y; top = (top / kBandHeight + 1) * kBandHeight) {
      const Clip part{{cut.min.x, top}, {cut.max.x, std::min((top / kBandHeight + 1) * kBandHeight, cut.max.y)}};
      parts.push_back({part, area.first, area.end});
    }
    pixels += int64_t{cut.max.x - cut.min.x} * (cut.max.y - cut.min.y);
    rows = {std::min(rows.first, cut.min.y), std::max(rows.end, cut.max.y)};
  }
  if (parts.empty()) return;

  thread_local Layout kept;
  // The helpers read the caller's layout, not their own.
  Layout& layout = kept;
  PiecesOf(list, reach, orders, layout.pieces);
  PiecesOfParts(parts, target.Height(), layout);
  const auto piecesOf = [&](size_t part) {
    const std::span<const Piece* const> all = layout.partPieces;
    return all.subspan(layout.partStarts[part], layout.partStarts[part + 1] - layout.partStarts[part]);
  };
  // A watch is told of slices of rows as they are done, so they are painted from the top down.
  RowsWatch* const watch =
      watching && &watching->target == &target && pixels * 2 >= int64_t{target.Width()} * target.Height() ? watching
                                                                                                          : nullptr;
  const auto sliceOf = [&](uint32_t part) { return watch ? parts[part].clip.min.y / kSliceHeight : 0; };
  const size_t sliceCount = watch ? static_cast<size_t>((target.Height() + kSliceHeight - 1) / kSliceHeight) : 0;
  // The parts of each slice still to paint, and whether the watch knows of it; a slice with no parts
  // is not told of.
  std::vector<std::atomic<int>> unpainted(sliceCount);
  std::vector<char> told(sliceCount, 1);
  for (uint32_t part = 0; watch && part < parts.size(); ++part) {
    unpainted[sliceOf(part)].fetch_add(1, std::memory_order_relaxed);
    told[sliceOf(part)] = 0;
  }
  const auto tell = [&] {
    for (size_t slice = 0; slice < sliceCount;) {
      const auto isDone = [&] { return !told[slice] && unpainted[slice].load(std::memory_order_acquire) == 0; };
      if (!isDone()) {
        ++slice;
        continue;
      }
      // Slices done together go as one.
      const int first = static_cast<int>(slice) * kSliceHeight;
      for (; slice < sliceCount && isDone(); ++slice) told[slice] = 1;
      watch->done({first, std::min(static_cast<int>(slice) * kSliceHeight, target.Height())});
    }
  };
  // The busiest parts go first, so that the threads, taking one part after another, finish together.
  std::vector<uint32_t> busiest(parts.size());
  std::iota(busiest.begin(), busiest.end(), 0);
  std::ranges::stable_sort(busiest, [&](uint32_t one, uint32_t other) {
    if (sliceOf(one) != sliceOf(other)) return sliceOf(one) < sliceOf(other);
    return piecesOf(one).size() > piecesOf(other).size();
  });
  const std::thread::id caller = std::this_thread::get_id();
  const auto paintPart = [&](size_t index) {
    // What a thread lays out for a band, kept from one to the next.
    thread_local Band band;
    const uint32_t part = busiest[index];
    band.area = parts[part].clip;
    PaintBand(target, list, piecesOf(part), band, parts[part], kernels);
    if (!watch) return;
    unpainted[sliceOf(part)].fetch_sub(1, std::memory_order_release);
    // The watch hears on its own thread only.
    if (std::this_thread::get_id() == caller) tell();
  };
  // Most of a picture, as every frame of a walk paints, has all the helpers, to be done soonest.
  const bool isMost = pixels >= kPixelsForAHelper && pixels * 2 >= int64_t{target.Width()} * target.Height();
  PainterCrew().ForEach(busiest.size(), isMost ? std::numeric_limits<int64_t>::max() : pixels, kPixelsForAHelper,
                        paintPart);
  if (watch) tell();
  target.MarkChanged(rows);
}
