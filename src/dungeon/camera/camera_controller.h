// Moves the world camera, and the interface's camera with it so that the two line up.
#pragma once

#include "ecs/records/scene_parts.h"
#include "host/scene/scene_object.h"

class CameraController : public SceneComponent, public ICameraController {
 public:
  void Init() override;
  void SetPosition(Vector3 position) override;
  void JumpTo(Vector3 position) override;
  // The view keeps its authored size: how far rocks stream and enemies spawn depends on it.
  void SetSize(float) override {}

  ::Camera& Camera() const override { return *worldCamera; }
  ::Camera& UiCamera() const { return *uiCamera; }

 private:
  Ref<::Camera> worldCamera;
  Ref<::Camera> uiCamera;
};
