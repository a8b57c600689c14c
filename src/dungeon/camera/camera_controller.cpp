/*
 * Keeps two cameras at one position; Init has to run first, as it finds both and copies the angles
 * and field of view, which later moves leave alone.
 */
#include "dungeon/camera/camera_controller.h"

#include "framework/ui/ui_manager.h"
#include "host/draw/camera.h"

void CameraController::Init() {
  worldCamera = GetComponent<::Camera>();
  uiCamera = UIManager::GetModule<UICameraModule>()->Camera();
  uiCamera->Object().SetAngles(Object().Angles());
  uiCamera->fieldOfView = worldCamera->fieldOfView;
}

void CameraController::SetPosition(Vector3 position) {
  constexpr float kSameSquaredDistance = 1e-10f;
  // Compares squares, so moves shorter than 0.00001 units are dropped.
  if (SquaredLength(position - Object().Position()) < kSameSquaredDistance) return;

  Object().SetPosition(position);
  uiCamera->Object().SetPosition(position);
}

void CameraController::JumpTo(Vector3 position) {
  SetPosition(position);
  Object().SkipInterpolation();
  uiCamera->Object().SkipInterpolation();
}
