// Lets the player turn a figure by dragging sideways anywhere on the screen. Let go, it swings back
// to the pose in which it started.
#pragma once

#include "host/scene/scene_object.h"

struct Finger;

class CharacterRotation : public SceneComponent {
 public:
  static void Describe(Description<CharacterRotation>& d);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override { initialRotation = Object().Angles(); }
  void OnFrame() override;
  void RotateCharacter(const Finger& finger);
  void StopDragging(const Finger&) { isDragging = false; }

  // Degrees for each pixel and second while dragged, and the rate of the swing back.
  float rotationSpeed = 5;
  Vector3 initialRotation{};
  bool isDragging = false;
};
