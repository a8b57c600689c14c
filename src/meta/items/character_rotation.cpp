/*
 * Turns an object about its vertical axis as a finger moves sideways, and eases it back to its
 * starting angles while no drag is on.
 */
#include "meta/items/character_rotation.h"

#include <algorithm>
#include <cmath>

#include "host/input/input.h"
#include "host/time.h"

void CharacterRotation::Describe(Description<CharacterRotation>& d) {
  d.Base<SceneComponent>();
  d.Field("rotationSpeed", &CharacterRotation::rotationSpeed);
}

void CharacterRotation::OnEnable() {
  Input::OnFingerUpdate().Add(this, &CharacterRotation::RotateCharacter);
  Input::OnFingerUp().Add(this, &CharacterRotation::StopDragging);
}

void CharacterRotation::OnDisable() {
  Input::OnFingerUpdate().Remove(this, &CharacterRotation::RotateCharacter);
  Input::OnFingerUp().Remove(this, &CharacterRotation::StopDragging);
}

void CharacterRotation::RotateCharacter(const Finger& finger) {
  isDragging = true;
  const float pixels = finger.screenPosition.x - finger.lastScreenPosition.x;
  // With speed 5, ten pixels to the right in a frame of 0.02 seconds lower the angle by 1 degree.
  Object().SetAngles(Object().Angles() - Vector3(0, rotationSpeed * pixels * Time::Delta(), 0));
}

void CharacterRotation::OnFrame() {
  if (isDragging) return;

  // The cap keeps a long frame from swinging past the pose: at speed 5, any frame of 0.2 seconds
  // or more goes all the way.
  const float share = std::min(Time::Delta() * rotationSpeed, 1.0f);
  Vector3 angles = Object().Angles();
  // The remainder makes it take the shorter way round.
  for (int axis = 0; axis < 3; ++axis) {
    angles[axis] += share * std::remainder(initialRotation[axis] - angles[axis], 360.0f);
  }
  Object().SetAngles(angles);
}
