// Vectors and axis-aligned rectangles. The vectors are glm's: write `Vector3{}` for zero, since a
// bare `Vector3 v;` is not initialised.
#pragma once

#include <glm/glm.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector2Int = glm::ivec2;

// The direction of a vector, or zero when it is too short to have one.
template <int N>
glm::vec<N, float> Normalized(glm::vec<N, float> vector) {
  constexpr float kShortest = 1e-5f;
  const float length = glm::length(vector);
  return length > kShortest ? vector / length : glm::vec<N, float>{};
}

template <int N>
float SquaredLength(glm::vec<N, float> vector) {
  return glm::dot(vector, vector);
}

// Moves at most `maxDistance` towards the target and never past it.
template <int N>
glm::vec<N, float> MoveTowards(glm::vec<N, float> from, glm::vec<N, float> to, float maxDistance) {
  const float distance = glm::distance(from, to);
  return distance <= maxDistance || distance == 0 ? to : from + (to - from) / distance * maxDistance;
}

inline Vector3 ToVector3(Vector2 point, float z = 0) { return {point.x, point.y, z}; }

// A rectangle by its lowest corner and its size.
struct Rect {
  Vector2 position{};
  Vector2 size{};

  static Rect FromCorners(Vector2 a, Vector2 b) { return {glm::min(a, b), glm::abs(b - a)}; }

  Vector2 Min() const { return position; }
  Vector2 Max() const { return position + size; }
  Vector2 Center() const { return position + size * 0.5f; }
  bool Contains(Vector2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x < Max().x && point.y < Max().y;
  }
  bool Overlaps(const Rect& other) const {
    return other.Max().x > position.x && other.position.x < Max().x && other.Max().y > position.y &&
           other.position.y < Max().y;
  }
  bool operator==(const Rect&) const = default;
};
