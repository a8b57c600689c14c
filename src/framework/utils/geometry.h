// Small geometric values and vector helpers.
#pragma once

#include <cstdint>
#include <optional>

#include "base/vector.h"

// Square cells without bounds, laid on the world's x and z axes.
struct EndlessGrid {
  // Where cell (0, 0) is.
  Vector3 worldCenterPos{};
  float tileSize = 1;
};

struct ZarnRect {
  float xMin = 0;
  float xMax = 0;
  float yMin = 0;
  float yMax = 0;

  Vector2 min() const { return {xMin, yMin}; }
  Vector2 max() const { return {xMax, yMax}; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vector2 size() const { return {width(), height()}; }
  // The centre.
  Vector2 offset() const { return (max() + min()) / 2.0f; }

  uint32_t Hash() const;
  bool operator==(const ZarnRect&) const = default;
};

namespace VectorExtensions {

// Being bigger on one axis is enough.
bool IsBiggerOrEqual(Vector2Int a, Vector2Int b);

template <int N, class T>
glm::vec<N, T> Abs(glm::vec<N, T> vector) {
  return glm::abs(vector);
}

// Whether a step from the current to the new position passes the target or ends within the radius of it.
bool IsReached(Vector2 currentVector, Vector2 newVector, Vector2 targetVector, std::optional<float> offsetRadius = {});

// The angle in degrees from the x axis to the direction from `vec1` to `vec2`, signed as a turn about z or about y.
float GetZAngle(Vector3 vec1, Vector3 vec2);
float GetYAngle(Vector3 vec1, Vector3 vec2);

}  // namespace VectorExtensions
