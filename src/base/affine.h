// A transform of the plane: where the two unit axes and the origin end up.
#pragma once

#include <cmath>

#include "base/vector.h"

struct Affine {
  Vector2 xAxis{1, 0};
  Vector2 yAxis{0, 1};
  Vector2 origin{0, 0};

  // Scales, turns (degrees; anticlockwise about z), then moves. Turns about x and y foreshorten.
  static Affine From(Vector2 position, Vector3 angles, Vector2 scale) {
    if (angles == Vector3{}) return {{scale.x, 0}, {0, scale.y}, position};
    const Vector3 cos = glm::cos(glm::radians(angles));
    const float sin = glm::sin(glm::radians(angles.z));
    const Vector2 foreshortening{cos.y, cos.x};
    return {Vector2{cos.z, sin} * foreshortening * scale.x, Vector2{-sin, cos.z} * foreshortening * scale.y, position};
  }

  static Affine Placing(Vector2 position, Vector2 scale = {1, 1}, float degrees = 0) {
    return From(position, {0, 0, degrees}, scale);
  }

  Vector2 Direction(Vector2 vector) const {
    return {xAxis.x * vector.x + yAxis.x * vector.y, xAxis.y * vector.x + yAxis.y * vector.y};
  }
  Vector2 Point(Vector2 point) const { return Direction(point) + origin; }
  float Determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }
  Vector2 Scale() const { return {glm::length(xAxis), glm::length(yAxis)}; }
  // How much it stretches lengths on the whole: the side of the square its unit square's area makes.
  float MeanScale() const { return std::sqrt(std::abs(Determinant())); }

  // The smallest upright rectangle around the transformed one.
  Rect Bounds(const Rect& rect) const {
    const Vector2 size{std::abs(xAxis.x * rect.size.x) + std::abs(yAxis.x * rect.size.y),
                       std::abs(xAxis.y * rect.size.x) + std::abs(yAxis.y * rect.size.y)};
    return {Point(rect.Center()) - size * 0.5f, size};
  }

  // `inner` is applied first.
  Affine operator*(const Affine& inner) const {
    return {Direction(inner.xAxis), Direction(inner.yAxis), Point(inner.origin)};
  }

  // A collapsed transform has no inverse; everything then maps to zero.
  Affine Inverse() const {
    const float determinant = Determinant();
    if (determinant == 0) return {{0, 0}, {0, 0}, {0, 0}};
    Affine inverse{Vector2{yAxis.y, -xAxis.y} / determinant, Vector2{-yAxis.x, xAxis.x} / determinant, {0, 0}};
    inverse.origin = -inverse.Direction(origin);
    return inverse;
  }
};
