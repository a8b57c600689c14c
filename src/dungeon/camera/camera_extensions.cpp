/*
 * Changes the camera by writing components on its entity, which the camera systems then act on.
 * MoveCamera works out a duration and hands over to MoveCameraWithDuration, which starts from the
 * place and size that the camera has at that moment. Locks and shakes are edited in place once
 * their component exists.
 */
#include "dungeon/camera/camera_extensions.h"

#include "dungeon/movement/move_extensions.h"
#include "ecs/game.h"
#include "host/draw/camera.h"

namespace CameraExtensions {

void LockCamera(GameContext& gameContext) {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera) return;

  if (!camera->hasLockCamera()) camera->AddLockCamera(0);
  ++camera->lockCamera().counter;
}

void UnlockCamera(GameContext& gameContext) {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera || !camera->hasLockCamera()) return;

  // Two locks need two unlocks: 2 becomes 1 and the lock stays, 1 becomes 0 and the component
  // goes. An unlock without a lock has already returned above.
  if (--camera->lockCamera().counter <= 0) camera->RemoveLockCamera();
}

void ShakeCamera(GameContext& gameContext, float duration) {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera) return;

  if (!camera->hasCameraShake()) camera->AddCameraShake({}, duration);
  // With 0.2 seconds left, a request for 0.5 extends the shake to 0.5 and one for 0.1 changes
  // nothing.
  camera->cameraShake().duration = std::max(camera->cameraShake().duration, duration);
}

void MoveCameraWithDuration(GameContext& gameContext, Vector3 position, float zoom, float duration,
                            Easing::EaseType easeType) {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera) return;

  // Takes the place of a move in progress. The depth of the position is used as given here.
  camera->ReplaceMoveCamera(camera->position().value, position, CurrentSize(*camera), zoom, duration, 0, easeType);
}

void MoveCamera(GameContext& gameContext, Vector3 position, float zoom, float speed, float maxDuration,
                Easing::EaseType easeType) {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera) return;

  const Vector3 start = camera->position().value;
  const Vector3 target{position.x, position.y, start.z};
  const float moveTime = MoveExtensions::TravelTime(glm::distance(start, target), speed, maxDuration);
  const float zoomTime = MoveExtensions::TravelTime(std::abs(zoom - CurrentSize(*camera)), speed, maxDuration);
  // If the move needs 2 seconds and the zoom 0.5, both run for 2 and end together.
  MoveCameraWithDuration(gameContext, target, zoom, std::max(moveTime, zoomTime), easeType);
}

float CurrentSize(const GameEntity& camera) {
  if (camera.hasOrtographicSize()) return camera.ortographicSize().value;
  return camera.camera().cameraController->Camera().orthographicSize;
}

}  // namespace CameraExtensions
