// Rounding, casts and interpolation with their corner cases settled: no cast here is undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

// Truncates towards zero, stops at the integer's limits, and gives 0 for NaN.
template <std::integral Int = int, std::floating_point Float>
constexpr Int SaturatingCast(Float value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;
  if (value >= static_cast<Float>(Limits::max())) return Limits::max();
  if (value <= static_cast<Float>(Limits::min())) return Limits::min();
  return static_cast<Int>(value);
}

// Stops at the type's limits: an integer does not wrap around, and a sum of finite numbers is not
// infinite. Saved amounts grow by it, since a wrapped or infinite one is refused at the next start.
template <class Number>
requires std::integral<Number> || std::floating_point<Number>
constexpr Number SaturatingAdd(Number a, Number b) {
  using Limits = std::numeric_limits<Number>;
  if constexpr (std::integral<Number>) {
    Number sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? Limits::max() : Limits::min();
  } else {
    const Number sum = a + b;
    if (!std::isinf(sum) || std::isinf(a) || std::isinf(b)) return sum;
    return sum > 0 ? Limits::max() : Limits::lowest();
  }
}

template <std::floating_point Float>
Float RoundHalfToEven(Float value) {
  return std::nearbyint(value);
}

// Ties go to the even integer.
template <std::floating_point Float>
int RoundToInt(Float value) {
  return SaturatingCast(RoundHalfToEven(value));
}

template <std::floating_point Float>
int FloorToInt(Float value) {
  return SaturatingCast(std::floor(value));
}

template <std::floating_point Float>
int CeilToInt(Float value) {
  return SaturatingCast(std::ceil(value));
}

// Unlike std::clamp, reversed bounds are allowed: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
  return value < min ? min : value > max ? max : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
  return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

// Where the value lies between the bounds, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}
