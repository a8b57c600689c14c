/*
 * Steps the camera entity and passes its position to the scene. Timed moves write position and
 * size on the entity, the bounds system corrects them, the shake system picks a random offset, and
 * CameraSystem adds that offset only to what it hands the controller. CameraSystem is added last
 * so that it sends this step's shake and move. Its Initialize has to come before its first
 * Execute, which takes the camera entity for granted.
 */
#include "dungeon/camera/camera_systems.h"

#include "base/math.h"
#include "core/game_services.h"
#include "dungeon/camera/camera_controller.h"
#include "ecs/game.h"
#include "framework/services/time/time_service.h"
#include "host/draw/camera.h"
#include "host/random.h"

namespace {

constexpr float kCameraDepth = -10;
constexpr Vector3 kStartPosition{0, 10, kCameraDepth};
constexpr float kShakeRadius = 0.075f;

}  // namespace

CameraSystems::CameraSystems(Contexts& contexts) {
  Add<CameraBoundsSystem>(contexts);
  Add<CameraShakeSystem>(contexts);
  Add<CameraMoveSystem>(contexts);
  Add<CameraSizeSystem>(contexts);
  Add<CameraSystem>(contexts);
}

CameraBoundsSystem::CameraBoundsSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::AllOf(
          GameMatcher::Camera, GameMatcher::Position, GameMatcher::CameraBounds, GameMatcher::OrtographicSize))) {}

bool CameraBoundsSystem::Filter(GameEntity& camera) {
  // A component may have been removed between the collected change and this step.
  return camera.hasCamera() && camera.hasPosition() && camera.hasCameraBounds() && camera.hasOrtographicSize();
}

void CameraBoundsSystem::Execute(const GameEntities& cameras) {
  const GameEntity& camera = cameras[0];
  const CameraBoundsComponent& bounds = camera.cameraBounds();

  // In place, so that the correction does not trigger this system again.
  Vector3& position = camera.position().value;
  position = ToVector3(bounds.rectBounds.ClosestPoint(position), kCameraDepth);
  float& size = camera.ortographicSize().value;
  size = bounds.zoomBounds.Clamp(size);
}

CameraShakeSystem::CameraShakeSystem(Contexts& contexts) : gameContext(contexts.game) {}

void CameraShakeSystem::Execute() {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera || !camera->hasCameraShake()) return;

  CameraShakeComponent& shake = camera->cameraShake();
  shake.duration -= GameServices::Time().DeltaTime();
  if (shake.duration <= 0) {
    // Without the component CameraSystem adds no offset, so the view returns to the true position.
    camera->RemoveCameraShake();
    return;
  }
  // A new point each step, at most 0.075 units from the centre. It replaces the last one instead
  // of adding to it, so the shake does not drift.
  shake.position = Random::InsideUnitCircle() * kShakeRadius;
}

CameraMoveSystem::CameraMoveSystem(Contexts& contexts) : gameContext(contexts.game) {}

void CameraMoveSystem::Execute() {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera || !camera->hasMoveCamera()) return;

  MoveCameraComponent& move = camera->moveCamera();
  const float elapsed = move.currentDuration;
  move.currentDuration += GameServices::Time().DeltaTime();
  if (move.currentDuration >= move.duration) {
    // The end is set exactly instead of through the ease. A duration of 0 also lands here in its
    // first step, which keeps the division below from dividing by zero. The component goes last,
    // because move refers to it.
    camera->ReplacePosition(move.targetPosition);
    camera->ReplaceOrtographicSize(move.targetZoom);
    camera->RemoveMoveCamera();
    return;
  }

  const float share = Easing::Ease(move.easeType, 0, 1, elapsed / move.duration);
  // Unclamped, so an ease that passes 1 on its way can overshoot the target before it settles.
  camera->ReplacePosition(LerpUnclamped(move.startPosition, move.targetPosition, share));
  camera->ReplaceOrtographicSize(LerpUnclamped(move.startZoom, move.targetZoom, share));
}

CameraSizeSystem::CameraSizeSystem(Contexts& contexts)
    : ReactiveSystem(
          contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::Camera, GameMatcher::OrtographicSize))) {}

bool CameraSizeSystem::Filter(GameEntity& camera) { return camera.hasCamera() && camera.hasOrtographicSize(); }

void CameraSizeSystem::Execute(const GameEntities& cameras) {
  for (const GameEntity& camera : cameras) camera.camera().cameraController->SetSize(camera.ortographicSize().value);
}

CameraSystem::CameraSystem(Contexts& contexts) : gameContext(contexts.game) {}

void CameraSystem::Initialize() {
  auto& controller = Camera::Main()->Object().AddComponent<CameraController>();
  controller.Init();

  GameEntity& camera = gameContext.CreateEntity();
  camera.AddCamera(controller);
  // No size is set, so CurrentSize reads the scene camera and the bounds stay idle until the
  // entity is given one.
  camera.AddPosition(kStartPosition);
}

void CameraSystem::Execute() {
  const GameEntity& camera = *gameContext.cameraEntity();
  const Vector2 shake = camera.hasCameraShake() ? camera.cameraShake().position : Vector2{};
  const Vector3 position = camera.position().value + ToVector3(shake);

  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  const std::optional<int> run = dungeon ? std::optional(dungeon->creationIndex()) : std::nullopt;
  // Has to be worked out before shownRun is overwritten. From no dungeon to index 7 is a jump, 7
  // to 7 is a glide, and 7 to 9 is a jump even if no step without a dungeon came between them.
  const bool beginsRun = run && run != shownRun;
  shownRun = run;

  ICameraController& controller = *camera.camera().cameraController;
  if (beginsRun) {
    controller.JumpTo(position);
  } else {
    controller.SetPosition(position);
  }
}
