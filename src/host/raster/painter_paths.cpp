// The painter's inner loops compiled for each set of instructions the processor may have, and the
// choice of the widest it has.
#include "host/raster/painter_paths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/process_state.h"
#include "host/raster/painter.h"

namespace Painting {
namespace {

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
#include "host/raster/painter_copied_ends.h"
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
// Two windows of eight, one for each half, loaded as a window of sixteen is.
using Halves = Window;
inline Halves LoadHalves(const Pixel* low, const Pixel* high) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(low)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high))};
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
#include "host/raster/painter_copied_ends.h"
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

}  // namespace

const Kernels& ChosenKernels() { return *ProcessState<Choice>().path->kernels; }

}  // namespace Painting

using Painting::Choice;
using Painting::kPaths;
using Painting::Path;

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
