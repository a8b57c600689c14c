/*
 * The drag, tap and camera systems carry state from one input entity of a touch to the next:
 * OnDown decides whether the touch is theirs, and OnUpdate and OnUp act only on one they took.
 * Targets are remembered by unique id and looked up again at each use, as they may be gone by
 * then. OnExecute follows the handlers even in steps without input, which keeps the double-tap
 * clock and the camera's glide running. Results leave as components on the target or the camera
 * entity.
 */
#include "dungeon/input/input_systems.h"

#include "core/constants.h"
#include "core/game_services.h"
#include "dungeon/camera/camera_extensions.h"
#include "dungeon/input/input_extensions.h"
#include "ecs/game.h"
#include "ecs/input.h"
#include "framework/services/time/time_service.h"
#include "host/input/input.h"
#include "host/time.h"

namespace {

constexpr float kTouchRadius = 0.01f;
constexpr double kLongestTap = 0.5;

Vector2 ScreenPoint(const InputEntity& input) { return input.inputData().screenPosition; }

// A camera entity must exist whenever a touch is handled.
Vector2 WorldPoint(GameContext& game, const InputEntity& input) {
  return InputExtensions::GetWorldPosition(*game.cameraEntity(), ScreenPoint(input));
}

// The entity of that kind that a touch lands on, unless it is blocked or the interface is in the way.
GameEntityPtr Touched(GameContext& game, const InputEntity& input, bool (GameEntity::*isOfKind)() const) {
  const auto canBeTouched = [isOfKind](GameEntity& entity) { return (entity.*isOfKind)() && !entity.hasBlocked(); };
  const GameEntityPtr entity = InputExtensions::GetObject(WorldPoint(game, input), canBeTouched, kTouchRadius);
  // Only the first unblocked hit of the kind is considered. Without a unique id it counts as no
  // hit, since the systems find their target again by that id.
  return entity && entity->hasUniqueId() && !Input::IsOverUI(ScreenPoint(input)) ? entity : nullptr;
}

// Meant to run once a step, as it adds that step's time. An empty previousUid means that no tap is
// pending; a pair lapses only past the threshold, not exactly on it.
void LetDoubleTapLapse(std::string& previousUid, float& doubleTapTimer) {
  if (previousUid.empty()) return;

  doubleTapTimer += GameServices::Time().DeltaTime();
  if (doubleTapTimer <= Constants::Input::DOUBLE_TAP_TIME_THRESHOLD) return;
  doubleTapTimer = 0;
  previousUid.clear();
}

}  // namespace

DragInputSystem::DragInputSystem(Contexts& contexts) : AbstractInputSystem(contexts), gameContext(contexts.game) {}

void DragInputSystem::OnDown(InputEntity& input) {
  const GameEntityPtr target = Touched(gameContext, input, &GameEntity::isDraggable);
  if (!target) return;

  startScreenPosition = ScreenPoint(input);
  trackDragging = true;
  currentUid = target->uniqueId().id;
}

void DragInputSystem::OnUpdate(InputEntity& input) {
  if (!trackDragging) return;
  // Once dragging, distance no longer matters, so a finger that returns to its start keeps hold. A
  // move of exactly the threshold is not yet a drag, though HasMoved already rules it out as a
  // tap.
  if (!dragging && SquaredLength(ScreenPoint(input) - startScreenPosition) <= Constants::Input::DRAG_THRESHOLD_SQR())
    return;

  const GameEntityPtr target = ContextsExtensions::GetEntityWithUniqueId(gameContext, currentUid);
  if (!target) {
    trackDragging = false;
    currentUid.clear();
    return;
  }

  // Tested before the flag is set, so that a drag gives Pickup only at its start.
  if (!dragging) target->SetPickup(true);
  dragging = true;
  target->ReplaceDragging(ScreenPoint(input), WorldPoint(gameContext, input));
}

void DragInputSystem::OnUp(InputEntity& input) {
  // A touch that never became a drag gets no PutDown.
  const GameEntityPtr target = dragging ? ContextsExtensions::GetEntityWithUniqueId(gameContext, currentUid) : nullptr;
  if (target) {
    target->ReplacePutDown(ScreenPoint(input), WorldPoint(gameContext, input));
    if (target->hasDragging()) target->RemoveDragging();
  }
  dragging = false;
  trackDragging = false;
  currentUid.clear();
}

TapInputSystem::TapInputSystem(Contexts& contexts) : AbstractInputSystem(contexts), gameContext(contexts.game) {}

void TapInputSystem::OnDown(InputEntity& input) {
  const GameEntityPtr target = Touched(gameContext, input, &GameEntity::isTappable);
  if (!target) return;

  startScreenPosition = ScreenPoint(input);
  trackDragging = true;
  currentUid = target->uniqueId().id;
  downTime = Time::UnscaledNow();
}

void TapInputSystem::OnUpdate(InputEntity& input) {
  // This latches: a finger that wanders off and comes back is no longer a tap.
  if (trackDragging && HasMoved(input)) trackDragging = false;
}

void TapInputSystem::OnUp(InputEntity& input) {
  // The lift brings a position of its own, which no update may have shown, so the distance is
  // checked once more.
  if (trackDragging && Time::UnscaledNow() - downTime <= kLongestTap && !HasMoved(input)) {
    if (const GameEntityPtr target = ContextsExtensions::GetEntityWithUniqueId(gameContext, currentUid)) Tap(*target);
  }
  trackDragging = false;
  currentUid.clear();
}

void TapInputSystem::OnExecute() { LetDoubleTapLapse(previousUid, doubleTapTimer); }

bool TapInputSystem::HasMoved(const InputEntity& input) const {
  return SquaredLength(ScreenPoint(input) - startScreenPosition) >= Constants::Input::DRAG_THRESHOLD_SQR();
}

void TapInputSystem::Tap(GameEntity& target) {
  // Three quick taps on A give Tapped, then Tapped with DoubleTapped, then Tapped alone. A tap on
  // B after one on A makes B the pending one.
  const bool isSecond = !previousUid.empty() && previousUid == currentUid;
  target.SetTapped(true);
  if (isSecond) target.SetDoubleTapped(true);

  doubleTapTimer = 0;
  previousUid = isSecond ? "" : currentUid;  // A third tap starts over.
}

CameraDraggingSystem::CameraDraggingSystem(Contexts& contexts)
    : AbstractInputSystem(contexts), gameContext(contexts.game) {}

void CameraDraggingSystem::OnDown(InputEntity& input) {
  if (!IsCameraFree()) return;

  const Vector2 worldPoint = WorldPoint(gameContext, input);
  // A draggable keeps the camera still even when it is blocked or has no unique id, unlike in
  // Touched.
  if (InputExtensions::GetObject(worldPoint, &GameEntity::isDraggable, kTouchRadius)) return;
  if (Input::IsOverUI(ScreenPoint(input))) return;

  lastFingerWorldPosition = worldPoint;
  lastFingerScreenPosition = ScreenPoint(input);
  // Cleared so that a touch lifted without any update glides nowhere; screenDelta still holds the
  // previous drag's value.
  worldDelta = {};
  inertialMovement = false;
  inertiaSpeed = 0;
  isDragging = true;
}

void CameraDraggingSystem::OnUpdate(InputEntity& input) {
  if (!isDragging) return;

  inertialMovement = false;
  worldDelta = WorldPoint(gameContext, input) - lastFingerWorldPosition;
  screenDelta = ScreenPoint(input) - lastFingerScreenPosition;
  // lastFingerWorldPosition stays the point grabbed at the down. If that was x = 3 and the finger
  // is now over x = 5, the camera moves by -2, which brings 3 back under the finger.
  ShiftCamera(-worldDelta);
}

void CameraDraggingSystem::OnUp(InputEntity&) {
  if (!isDragging) return;

  isDragging = false;
  inertialMovement = true;
  inertiaSpeed = 1;
}

void CameraDraggingSystem::OnPinch(InputEntity& input) {
  if (!IsCameraFree()) return;

  GameEntity& camera = *gameContext.cameraEntity();
  // Closing fingers give a positive delta and so a larger size, which shows more of the world.
  const float size = CameraExtensions::CurrentSize(camera) + input.inputPinch().delta * Time::UnscaledDelta();
  camera.ReplaceOrtographicSize(camera.cameraBounds().zoomBounds.Clamp(size));
}

void CameraDraggingSystem::OnExecute() {
  constexpr float kSmallestFling = 0.05f;
  constexpr float kFriction = 1.1f;
  constexpr float kRestingSpeed = 0.001f;
  if (!inertialMovement || std::max(std::abs(screenDelta.x), std::abs(screenDelta.y)) <= kSmallestFling) return;

  // The speed starts at 1, so the first glide step moves 0.91 of the last drag shift and the next
  // 0.83. It falls below the resting speed after 73 steps, having covered about ten times that
  // shift.
  inertiaSpeed /= kFriction;
  ShiftCamera(-worldDelta * inertiaSpeed);
  if (inertiaSpeed < kRestingSpeed) inertialMovement = false;
}

bool CameraDraggingSystem::IsCameraFree() const {
  const GameEntity& camera = *gameContext.cameraEntity();
  // The bounds are required because OnPinch reads its zoom limits from them.
  return camera.hasCameraBounds() && !camera.hasLockCamera() && !camera.hasMoveCamera();
}

void CameraDraggingSystem::ShiftCamera(Vector2 shift) {
  GameEntity& camera = *gameContext.cameraEntity();
  camera.ReplacePosition(camera.position().value + ToVector3(shift));
}

DungeonInputSystem::DungeonInputSystem(Contexts& contexts)
    : AbstractInputSystem(contexts), gameContext(contexts.game) {}

// Works on this system's own pair state, apart from TapInputSystem's.
void DungeonInputSystem::OnExecute() { LetDoubleTapLapse(previousUid, doubleTapTimer); }
