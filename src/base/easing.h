// The easing curves of the game: ten families in four modes each, and the straight line.
#pragma once

#include <boost/describe/enum.hpp>

#include "base/vector.h"

namespace Easing {

// clang-format off
enum class EaseType {
  // Must stay at 0: Ease handles it apart and counts the families from 1.
  Lerp,
  // The order carries meaning. Each family takes four values in a row, as In, Out, InOut, OutIn,
  // and the families follow the order of the shape table in Ease.
  QuadIn, QuadOut, QuadInOut, QuadOutIn,
  CubicIn, CubicOut, CubicInOut, CubicOutIn,
  QuartIn, QuartOut, QuartInOut, QuartOutIn,
  QuintIn, QuintOut, QuintInOut, QuintOutIn,
  SineIn, SineOut, SineInOut, SineOutIn,
  ExpoIn, ExpoOut, ExpoInOut, ExpoOutIn,
  CircIn, CircOut, CircInOut, CircOutIn,
  ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn,
  BackIn, BackOut, BackInOut, BackOutIn,
  // Ease uses this last value, 40, as its upper bound, so a family added after it needs that check
  // moved as well as a new table entry.
  BounceIn, BounceOut, BounceInOut, BounceOutIn,
};
// Boost.Describe learns the names from this second list. An enumerator added above but not here
// still compiles, yet is absent from the description.
BOOST_DESCRIBE_ENUM(EaseType, Lerp,
  QuadIn, QuadOut, QuadInOut, QuadOutIn,
  CubicIn, CubicOut, CubicInOut, CubicOutIn,
  QuartIn, QuartOut, QuartInOut, QuartOutIn,
  QuintIn, QuintOut, QuintInOut, QuintOutIn,
  SineIn, SineOut, SineInOut, SineOutIn,
  ExpoIn, ExpoOut, ExpoInOut, ExpoOutIn,
  CircIn, CircOut, CircInOut, CircOutIn,
  ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn,
  BackIn, BackOut, BackInOut, BackOutIn,
  BounceIn, BounceOut, BounceInOut, BounceOutIn)
// clang-format on

// The value between `from` and `to` at `t`, which counts from 0 to 1. An unknown type gives 0.
float Ease(EaseType type, float from, float to, float t);
float Lerp(float from, float to, float t);

// The quadratic curve that starts at `c`, bends towards `b` and ends at `a`.
Vector2 Bezier(float t, Vector2 a, Vector2 b, Vector2 c);

// A shape rises from 0 to 1 as the time `t` goes from 0 to the duration `d`.
using Shape = float (*)(float t, float d);
float Linear(float t, float d);
// Quad to Quint are t / d to the powers 2 to 5: halfway they have reached 0.25, 0.125, 0.0625 and
// 0.03125.
float Quad(float t, float d);
float Cubic(float t, float d);
float Quart(float t, float d);
float Quint(float t, float d);
float Sine(float t, float d);
// Starts at 2 to the power -10, about 0.001, rather than at 0. In hides this step by returning `b`
// itself at time 0.
float Expo(float t, float d);
// Takes the root of 1 - (t / d) squared, so a time beyond `d` gives NaN. In and Out cut such times
// off first.
float Circ(float t, float d);
// A sine wave of period 0.3 * d that grows with Expo, shifted by a quarter period so that it peaks
// at t = d. Halfway it is 0.03125 * -0.5, about -0.016.
float Elastic(float t, float d);
float Back(float t, float d);
// The rebound curve run backwards, so the small bounces come first. Halfway it is 1 - 0.7656 =
// 0.2344.
float Bounce(float t, float d);

// A mode runs a shape from the value `b` through the change `c`.
float In(Shape shape, float t, float b, float c, float d);
// Turns the shape around by feeding it d - t and taking the result off the end value. Quad from 0
// to 1 gives 1 - 0.75 * 0.75 = 0.4375 at a quarter of the time.
float Out(Shape shape, float t, float b, float c, float d);
// In, then Out, each at double speed over half the change. Quad from 0 to 1 gives 0.5 * 0.25 =
// 0.125 at a quarter of the time.
float InOut(Shape shape, float t, float b, float c, float d);
float OutIn(Shape shape, float t, float b, float c, float d);

// These shortcuts skip the tables in Ease and call the mode with duration 1, so `t` counts from 0
// to 1 and is cut off beyond.
inline float QuadIn(float from, float to, float t) { return In(Quad, t, from, to - from, 1); }
inline float QuadOut(float from, float to, float t) { return Out(Quad, t, from, to - from, 1); }
inline float QuadInOut(float from, float to, float t) { return InOut(Quad, t, from, to - from, 1); }
inline float QuadOutIn(float from, float to, float t) { return OutIn(Quad, t, from, to - from, 1); }
inline float CubicIn(float from, float to, float t) { return In(Cubic, t, from, to - from, 1); }
inline float CubicOut(float from, float to, float t) { return Out(Cubic, t, from, to - from, 1); }
inline float CubicInOut(float from, float to, float t) { return InOut(Cubic, t, from, to - from, 1); }
inline float CubicOutIn(float from, float to, float t) { return OutIn(Cubic, t, from, to - from, 1); }
inline float QuartIn(float from, float to, float t) { return In(Quart, t, from, to - from, 1); }
inline float QuartOut(float from, float to, float t) { return Out(Quart, t, from, to - from, 1); }
inline float QuartInOut(float from, float to, float t) { return InOut(Quart, t, from, to - from, 1); }
inline float QuartOutIn(float from, float to, float t) { return OutIn(Quart, t, from, to - from, 1); }
inline float QuintIn(float from, float to, float t) { return In(Quint, t, from, to - from, 1); }
inline float QuintOut(float from, float to, float t) { return Out(Quint, t, from, to - from, 1); }
inline float QuintInOut(float from, float to, float t) { return InOut(Quint, t, from, to - from, 1); }
inline float QuintOutIn(float from, float to, float t) { return OutIn(Quint, t, from, to - from, 1); }
inline float SineIn(float from, float to, float t) { return In(Sine, t, from, to - from, 1); }
inline float SineOut(float from, float to, float t) { return Out(Sine, t, from, to - from, 1); }
inline float SineInOut(float from, float to, float t) { return InOut(Sine, t, from, to - from, 1); }
inline float SineOutIn(float from, float to, float t) { return OutIn(Sine, t, from, to - from, 1); }
inline float ExpoIn(float from, float to, float t) { return In(Expo, t, from, to - from, 1); }
inline float ExpoOut(float from, float to, float t) { return Out(Expo, t, from, to - from, 1); }
inline float ExpoInOut(float from, float to, float t) { return InOut(Expo, t, from, to - from, 1); }
inline float ExpoOutIn(float from, float to, float t) { return OutIn(Expo, t, from, to - from, 1); }
inline float CircIn(float from, float to, float t) { return In(Circ, t, from, to - from, 1); }
inline float CircOut(float from, float to, float t) { return Out(Circ, t, from, to - from, 1); }
inline float CircInOut(float from, float to, float t) { return InOut(Circ, t, from, to - from, 1); }
inline float CircOutIn(float from, float to, float t) { return OutIn(Circ, t, from, to - from, 1); }
inline float ElasticIn(float from, float to, float t) { return In(Elastic, t, from, to - from, 1); }
inline float ElasticOut(float from, float to, float t) { return Out(Elastic, t, from, to - from, 1); }
inline float ElasticInOut(float from, float to, float t) { return InOut(Elastic, t, from, to - from, 1); }
inline float ElasticOutIn(float from, float to, float t) { return OutIn(Elastic, t, from, to - from, 1); }
// From 0 to 100 this gives about -8.8 at t = 0.5, and BackOut 108.8, so a caller must accept
// values outside `from` and `to`.
inline float BackIn(float from, float to, float t) { return In(Back, t, from, to - from, 1); }
inline float BackOut(float from, float to, float t) { return Out(Back, t, from, to - from, 1); }
inline float BackInOut(float from, float to, float t) { return InOut(Back, t, from, to - from, 1); }
inline float BackOutIn(float from, float to, float t) { return OutIn(Back, t, from, to - from, 1); }
inline float BounceIn(float from, float to, float t) { return In(Bounce, t, from, to - from, 1); }
inline float BounceOut(float from, float to, float t) { return Out(Bounce, t, from, to - from, 1); }
inline float BounceInOut(float from, float to, float t) { return InOut(Bounce, t, from, to - from, 1); }
inline float BounceOutIn(float from, float to, float t) { return OutIn(Bounce, t, from, to - from, 1); }

}  // namespace Easing
