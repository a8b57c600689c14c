// Locks, shakes and moves the camera entity. Each does nothing while there is none.
#pragma once

#include "base/easing.h"
#include "base/vector.h"
#include "ecs/fwd.h"

namespace CameraExtensions {

// A locked camera does not follow the hero. Locks are counted.
void LockCamera(GameContext& gameContext);
void UnlockCamera(GameContext& gameContext);

// A shake in progress lasts for the longer of the two durations.
void ShakeCamera(GameContext& gameContext, float duration);

void MoveCameraWithDuration(GameContext& gameContext, Vector3 position, float zoom, float duration,
                            Easing::EaseType easeType);
// Keeps the camera's depth, and takes as long as the slower of the move and the zoom.
void MoveCamera(GameContext& gameContext, Vector3 position, float zoom, float speed, float maxDuration,
                Easing::EaseType easeType);

// The size that the camera entity asks for or, before it asks for any, the one the world camera has.
float CurrentSize(const GameEntity& camera);

}  // namespace CameraExtensions
