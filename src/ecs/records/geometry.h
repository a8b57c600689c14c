// Small ranges and boxes that the camera and the grid keep in components.
#pragma once

#include <boost/describe/class.hpp>

#include "base/vector.h"

using Vector3Int = glm::ivec3;

namespace glm {
BOOST_DESCRIBE_STRUCT(ivec3, (), (x, y, z))
}

struct MinMax {
  // The lower bound is tested first.
  float Clamp(float value) const;
  // Both ends included.
  float GetRandom() const;

  float min = 0;
  float max = 0;
};
BOOST_DESCRIBE_STRUCT(MinMax, (), (min, max))

// An axis-aligned box. The extents are half its size.
struct Bounds {
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 ClosestPoint(Vector3 point) const;

  Vector3 center{};
  Vector3 extents{};
};
BOOST_DESCRIBE_STRUCT(Bounds, (), (center, extents))
