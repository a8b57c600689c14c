/*
 * Hashes rectangles and answers questions about steps and directions between points. The angle
 * functions share one unsigned angle from the x axis and add the sign themselves.
 */
#include "framework/utils/geometry.h"

#include <bit>
#include <cmath>

#include "base/math.h"

namespace {

// The two zeros are equal, so they must hash alike.
uint32_t HashOf(float value) { return value == 0 ? 0 : std::bit_cast<uint32_t>(value); }

float DegreesFromXAxis(Vector3 direction) {
  constexpr float kShortest = 1e-15f;
  const float length = glm::length(direction);
  // A direction of almost no length gives 0 instead of a division by zero. The clamp keeps
  // rounding errors inside the domain of acos.
  return length < kShortest ? 0 : glm::degrees(std::acos(Clamp(direction.x / length, -1.0f, 1.0f)));
}

}  // namespace

uint32_t ZarnRect::Hash() const {
  uint32_t hash = HashOf(xMin) ^ 2908771155u;
  // Multiplying before each mix makes the order of the bounds count.
  for (const float bound : {xMax, yMin, yMax}) hash = (hash * 7302013u) ^ HashOf(bound);
  return hash;
}

namespace VectorExtensions {

bool IsBiggerOrEqual(Vector2Int a, Vector2Int b) { return a.x > b.x || a.y > b.y || a == b; }

bool IsReached(Vector2 currentVector, Vector2 newVector, Vector2 targetVector, std::optional<float> offsetRadius) {
  constexpr float kDefaultSquaredRadius = 0.00001f;
  // Only lengths are compared, squared to avoid roots: a step of 5 passes a target 3 away, as 25
  // >= 9.
  if (SquaredLength(newVector - currentVector) >= SquaredLength(targetVector - currentVector)) return true;
  return SquaredLength(newVector - targetVector) <
         (offsetRadius ? *offsetRadius * *offsetRadius : kDefaultSquaredRadius);
}

float GetZAngle(Vector3 vec1, Vector3 vec2) { return DegreesFromXAxis(vec2 - vec1) * (vec2.y < vec1.y ? -1 : 1); }
// A turn about y is negative towards positive z: from the origin to (0, 0, 1) is -90.
float GetYAngle(Vector3 vec1, Vector3 vec2) { return DegreesFromXAxis(vec2 - vec1) * (vec1.z < vec2.z ? -1 : 1); }

}  // namespace VectorExtensions
