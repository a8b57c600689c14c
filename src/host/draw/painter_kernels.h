// The painter's inner loops, written once for any width of vector. painter.cpp includes this file
// once for each set of instructions it can use, each time inside a namespace of its own that defines
// `kLanes` (pixels a vector) and `Gather` (one texel a lane, at the lane's index), and compiles it for
// those instructions. Hence no include guard.
//
// Every channel is widened to sixteen bits, two to a pixel's lane, which leaves room to multiply.
// Nothing in a loop tests a pixel: transparent texels are blended like any other, and the last
// pixels of a span are painted in a whole vector whose spare lanes repeat the last one.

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

// The sum stays below 65536, so the wrapping arithmetic of the difference is exact.
inline Channels Mix(Channels a, Channels b, Words weight) {
  const auto mix = [weight](Words from, Words to) { return ((from << 8) + (to - from) * weight + 128) >> 8; };
  return {mix(a.blueRed, b.blueRed), mix(a.greenAlpha, b.greenAlpha)};
}

inline Channels Tinted(Channels source, Channels tint) {
  return {source.blueRed * (tint.blueRed + 1) >> 8, source.greenAlpha * (tint.greenAlpha + 1) >> 8};
}

inline Pixels Over(Channels source, Pixels target) {
  const Words showing = 256 - Factors(Pixels(source.greenAlpha) >> 16);
  const auto add = [showing](Words upper, Words lower) {
    const Words sum = upper + (lower * showing >> 8);
    return (sum | Words(sum > 0xff)) & 0xff;
  };
  const Channels beneath = Split(target);
  return Join({add(source.blueRed, beneath.blueRed), add(source.greenAlpha, beneath.greenAlpha)});
}

// Texel coordinates with sixteen bits of fraction, for each lane.
struct Place {
  Lanes x;
  Lanes y;
};

// `shade(place, beneath)` gives a vector of new pixels. `step` is how far a pixel moves the place.
template <class Shade>
[[gnu::always_inline]] inline void ShadeSpan(Pixel* pixels, int count, Vector2Int at, Vector2Int step, Shade shade) {
  const Lanes lanes = LaneNumbers();
  Place place{at.x + lanes * step.x, at.y + lanes * step.y};
  const Place stride{Lanes{} + step.x * kLanes, Lanes{} + step.y * kLanes};
  int done = 0;
  for (; done + kLanes <= count; done += kLanes) {
    Pixels beneath;
    std::memcpy(&beneath, pixels + done, sizeof beneath);
    const Pixels painted = shade(place, beneath);
    std::memcpy(pixels + done, &painted, sizeof painted);
    place = {place.x + stride.x, place.y + stride.y};
  }
  const int left = count - done;
  if (left == 0) return;
  const Lanes last = Lanes{} + (left - 1);
  const Lanes kept = lanes < last ? lanes : last;
  const Place tail{at.x + (done + kept) * step.x, at.y + (done + kept) * step.y};
  Pixels beneath{};
  std::memcpy(&beneath, pixels + done, left * sizeof(Pixel));
  const Pixels painted = shade(tail, beneath);
  std::memcpy(pixels + done, &painted, left * sizeof(Pixel));
}

inline Words FractionOf(Lanes fixed) { return Factors(Pixels(fixed >> 8 & 0xff)); }

// A row of an upright quad reads two rows of the texture, the same two for every pixel.
template <bool kTinted>
void PaintUprightSpan(const SpanJob& job) {
  const Pixel* const top = job.texels + (job.at.y >> 16) * job.width;
  const Pixel* const bottom = top + job.down;
  const Words downward = Factors(Pixels{} + static_cast<Pixel>(job.at.y >> 8 & 0xff));
  const Channels tints = Split(Pixels{} + job.tint);
  const ptrdiff_t right = job.right;
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
    const Lanes column = place.x >> 16;
    const Words across = FractionOf(place.x);
    const Channels upper = Mix(Split(Gather(top, column)), Split(Gather(top + right, column)), across);
    const Channels lower = Mix(Split(Gather(bottom, column)), Split(Gather(bottom + right, column)), across);
    Channels source = Mix(upper, lower, downward);
    if constexpr (kTinted) source = Tinted(source, tints);
    return Over(source, beneath);
  });
}

// Any other row moves through the texture along both axes.
template <bool kTinted>
void PaintTurnedSpan(const SpanJob& job) {
  const Pixel* const texels = job.texels;
  const ptrdiff_t right = job.right, down = job.down, width = job.width;
  const Channels tints = Split(Pixels{} + job.tint);
  ShadeSpan(job.pixels, job.count, job.at, job.step, [=](Place place, Pixels beneath) {
    const Lanes index = (place.y >> 16) * static_cast<int32_t>(width) + (place.x >> 16);
    const Words across = FractionOf(place.x);
    const Channels upper = Mix(Split(Gather(texels, index)), Split(Gather(texels + right, index)), across);
    const Channels lower =
        Mix(Split(Gather(texels + down, index)), Split(Gather(texels + down + right, index)), across);
    Channels source = Mix(upper, lower, FractionOf(place.y));
    if constexpr (kTinted) source = Tinted(source, tints);
    return Over(source, beneath);
  });
}

// `job.tint` is the colour, already tinted.
void FillSpan(const SpanJob& job) {
  if (job.tint >> 24 == 0xff) {
    std::fill_n(job.pixels, job.count, job.tint);
    return;
  }
  const Channels source = Split(Pixels{} + job.tint);
  ShadeSpan(job.pixels, job.count, {}, {}, [=](Place, Pixels beneath) { return Over(source, beneath); });
}

constexpr Kernels kKernels{
    .upright = {PaintUprightSpan<false>, PaintUprightSpan<true>},
    .turned = {PaintTurnedSpan<false>, PaintTurnedSpan<true>},
    .fill = FillSpan,
};
