/*
 * Averages the positions of the sources by weight and writes the mean to the driven axes; the
 * rest, z among them, keep their place.
 */
#include "host/widgets/position_constraint.h"

void PositionConstraint::Describe(Description<PositionConstraint>& d) {
  d.Base<SceneComponent>();
  d.Field("sources", &PositionConstraint::sources);
  d.Field("drivesX", &PositionConstraint::drivesX);
  d.Field("drivesY", &PositionConstraint::drivesY);
}

void PositionConstraint::OnLateFrame() {
  Vector3 sum{};
  float totalWeight = 0;
  for (const Source& source : sources) {
    if (!source.object) continue;
    sum += source.object->Position() * source.weight;
    totalWeight += source.weight;
  }
  // Without a source there is no mean, and the object stays put.
  if (totalWeight <= 0) return;

  Vector3 position = Object().Position();
  if (drivesX) position.x = sum.x / totalWeight;
  if (drivesY) position.y = sum.y / totalWeight;
  Object().SetPosition(position);
}
