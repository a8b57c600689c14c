// Turns the fingers of each frame into input entities, which wait for the next fixed step. One finger
// is followed from down to up; a second one ends that, and two make a pinch.
#pragma once

#include <optional>
#include <vector>

#include "ecs/fwd.h"
#include "host/scene/scene_object.h"

struct Finger;

class InputController : public SceneComponent {
 private:
  void OnEnable() override;
  void OnDisable() override;

  void OnFingerDown(const Finger& finger);
  void OnFingerUpdate(const Finger& finger);
  void OnFingerUp(const Finger& finger);
  void OnGesture(const std::vector<Finger>& fingers);
  static InputEntity& CreateInputEntity(const Finger& finger);

  std::optional<int> currentFinger;
};
