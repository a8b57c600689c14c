/*
 * Gives a curve's value at a moment by walking its keys, which the constructor requires to be in
 * order of time.
 */
#include "host/animation/curve.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/json.h"

Curve::Approach Curve::ParseApproach(std::string_view name) {
  const Approach ease = ParseEnum<Easing::EaseType>(name);
  if (!ease && name != "Step") throw JsonError(fmt::format("There is no easing \"{}\"", name));
  return ease;
}

Curve::Curve(std::vector<Key> orderedKeys) : keys(std::move(orderedKeys)) {
  if (!std::ranges::is_sorted(keys, {}, &Key::time)) throw JsonError("The keys are not in order of time");
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const Key* to = keys.data();
  // A key at exactly `time` counts as passed, so the division below never has a zero gap. Between
  // keys at 0 and 0.2, time 0.1 gives 0.5.
  for (const Key* last = &keys.back(); to->time <= time; ++to) {
    if (to == last) return to->value;
  }
  if (to == keys.data()) return to->value;

  const Key& from = to[-1];
  if (!to->approach) return from.value;
  return Easing::Ease(*to->approach, from.value, to->value, (time - from.time) / (to->time - from.time));
}
