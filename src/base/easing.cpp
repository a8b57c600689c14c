/*
 * Turns a time into an eased value. A shape maps the elapsed time to a fraction of progress, and a
 * mode scales that fraction into a value, mirroring or joining shapes as needed. Ease picks both
 * from tables by the number of the EaseType. The modes answer both ends themselves, because some
 * shapes, such as Expo, do not start at exactly 0.
 */
#include "base/easing.h"

#include <cmath>
#include <iterator>

#include "base/math.h"

namespace Easing {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

float Rebound(float u) {
  const auto arc = [u](float centre, float height) { return 7.5625f * (u - centre) * (u - centre) + height; };
  if (u < 0.36363637f) return arc(0, 0);
  if (u < 0.72727275f) return arc(0.54545456f, 0.75f);
  if (u < 0.90909094f) return arc(0.8181818f, 0.9375f);
  return arc(0.95454544f, 0.984375f);
}

}  // namespace

float Ease(EaseType type, float from, float to, float t) {
  static constexpr Shape kShapes[] = {Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back, Bounce};
  static constexpr decltype(&In) kModes[] = {In, Out, InOut, OutIn};

  if (type < EaseType::Lerp || type > EaseType::BounceOutIn) return 0;
  // Returning `to` itself avoids the rounding in from + (to - from).
  if (t >= 1) return to;
  if (t <= 0) return from;
  // Lerp is 0, so the subtraction below would wrap around to a huge index.
  if (type == EaseType::Lerp) return In(Linear, t, from, to - from, 1);

  // CubicInOut is 7, so curve is 6: 6 % 4 = 2 picks InOut and 6 / 4 = 1 picks Cubic.
  const size_t curve = static_cast<size_t>(type) - 1;
  return kModes[curve % std::size(kModes)](kShapes[curve / std::size(kModes)], t, from, to - from, 1);
}

float Lerp(float from, float to, float t) { return Ease(EaseType::Lerp, from, to, t); }

Vector2 Bezier(float t, Vector2 a, Vector2 b, Vector2 c) { return ::Lerp(::Lerp(c, b, t), ::Lerp(b, a, t), t); }

float Linear(float t, float d) { return t / d; }
float Quad(float t, float d) { return (t / d) * (t / d); }
float Cubic(float t, float d) { return Quad(t, d) * (t / d); }
float Quart(float t, float d) { return Cubic(t, d) * (t / d); }
float Quint(float t, float d) { return Quart(t, d) * (t / d); }
float Sine(float t, float d) { return 1 - std::cos(t / d * kHalfPi); }
float Expo(float t, float d) { return std::exp2(10 * (t / d - 1)); }
float Circ(float t, float d) { return 1 - std::sqrt(1 - Quad(t, d)); }
float Back(float t, float d) { return Quad(t, d) * (2.70158f * (t / d) - 1.70158f); }
float Bounce(float t, float d) { return 1 - Rebound(1 - t / d); }

float Elastic(float t, float d) {
  const float period = 0.3f * d;
  return Expo(t, d) * std::sin(((t / d - 1) * d - period / 4) * -kTwoPi / period);
}

float In(Shape shape, float t, float b, float c, float d) {
  if (t >= d) return b + c;
  if (t <= 0) return b;
  return b + c * shape(t, d);
}

float Out(Shape shape, float t, float b, float c, float d) {
  if (t >= d) return b + c;
  if (t <= 0) return b;
  return b + c - c * shape(d - t, d);
}

float InOut(Shape shape, float t, float b, float c, float d) {
  return t < d / 2 ? In(shape, 2 * t, b, c / 2, d) : Out(shape, 2 * t - d, b + c / 2, c / 2, d);
}

float OutIn(Shape shape, float t, float b, float c, float d) {
  return t < d / 2 ? Out(shape, 2 * t, b, c / 2, d) : In(shape, 2 * t - d, b + c / 2, c / 2, d);
}

}  // namespace Easing
