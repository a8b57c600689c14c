// A number that changes with time, authored as keys: [[0, 0], [0.2, 1.3, "QuadOut"], [0.5, 1]].
// A key's easing shapes the way to it; "Step" jumps on arrival.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/easing.h"
#include "base/type.h"

class Curve {
 public:
  // Absent is a step.
  using Approach = std::optional<Easing::EaseType>;

  struct Key {
    float time = 0;
    float value = 0;
    Approach approach = Easing::EaseType::Lerp;
  };

  // Throws when the name is neither an easing nor "Step".
  static Approach ParseApproach(std::string_view name);

  Curve() = default;
  // Throws when the keys are out of order.
  explicit Curve(std::vector<Key> keys);

  // Holds the first and last values beyond the ends. An empty curve is 0.
  float Evaluate(float time) const;
  // The time of the last key.
  float Length() const { return keys.empty() ? 0 : keys.back().time; }
  bool IsEmpty() const { return keys.empty(); }
  const std::vector<Key>& Keys() const { return keys; }

  void ReadJson(const Json& json, JsonContext& context);

 private:
  std::vector<Key> keys;
};
