/*
 * Subscribes to the host's finger events while enabled and writes one input entity for each event
 * it accepts. Down, update and up go through currentFinger, the one finger being followed. A
 * gesture is judged on its own and leaves that state alone.
 */
#include "dungeon/input/input_controller.h"

#include "ecs/input.h"
#include "host/input/input.h"

void InputController::OnEnable() {
  Input::OnFingerDown().Add(this, &InputController::OnFingerDown);
  Input::OnFingerUpdate().Add(this, &InputController::OnFingerUpdate);
  Input::OnFingerUp().Add(this, &InputController::OnFingerUp);
  Input::OnGesture().Add(this, &InputController::OnGesture);
}

void InputController::OnDisable() {
  Input::OnFingerDown().RemoveAll(this);
  Input::OnFingerUpdate().RemoveAll(this);
  Input::OnFingerUp().RemoveAll(this);
  Input::OnGesture().RemoveAll(this);
}

void InputController::OnFingerDown(const Finger& finger) {
  if (currentFinger) return;

  currentFinger = finger.id;
  CreateInputEntity(finger).SetInputDown(true);
}

void InputController::OnFingerUpdate(const Finger& finger) {
  if (!currentFinger) return;

  if (finger.id == currentFinger) {
    CreateInputEntity(finger).SetInputUpdate(true);
    return;
  }
  // Another finger's update ends the touch, so this Up carries that finger's position. With
  // currentFinger empty, further updates and the first finger's own up are ignored until a new
  // down.
  currentFinger.reset();
  CreateInputEntity(finger).SetInputUp(true);
}

void InputController::OnFingerUp(const Finger& finger) {
  if (finger.id != currentFinger) return;

  currentFinger.reset();
  CreateInputEntity(finger).SetInputUp(true);
}

void InputController::OnGesture(const std::vector<Finger>& fingers) {
  if (fingers.size() != 2 || fingers[0].IsOverUI() || fingers[1].IsOverUI()) return;

  const float lastGap = glm::distance(fingers[0].lastScreenPosition, fingers[1].lastScreenPosition);
  const float gap = glm::distance(fingers[0].screenPosition, fingers[1].screenPosition);
  // Positive when the fingers close in: a gap going from 200 to 180 gives 20.
  CreateInputEntity(fingers[0]).AddInputPinch(lastGap - gap);
}

InputEntity& InputController::CreateInputEntity(const Finger& finger) {
  InputEntity& input = Contexts::sharedInstance().input.CreateEntity();
  input.AddInputData(finger.lastScreenPosition, finger.screenPosition);
  return input;
}
