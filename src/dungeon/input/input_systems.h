// Touch gestures on the world: dragging and tapping entities, and dragging and pinching the camera.
// The drag and tap systems run, but nothing is draggable or tappable yet; the other two are in no tree.
#pragma once

#include <string>

#include "base/vector.h"
#include "dungeon/input/abstract_input_system.h"

// Flags a draggable entity Pickup once the finger has moved far enough, then keeps its Dragging
// current, and gives it PutDown when the finger lifts.
class DragInputSystem : public AbstractInputSystem {
 public:
  explicit DragInputSystem(Contexts& contexts);

 private:
  void OnDown(InputEntity& input) override;
  void OnUpdate(InputEntity& input) override;
  void OnUp(InputEntity& input) override;

  GameContext& gameContext;
  Vector2 startScreenPosition{};
  std::string currentUid;
  bool trackDragging = false;
  bool dragging = false;
};

// Flags a tappable entity Tapped after a short, still touch, and DoubleTapped for the second of a pair.
class TapInputSystem : public AbstractInputSystem {
 public:
  explicit TapInputSystem(Contexts& contexts);

 private:
  void OnDown(InputEntity& input) override;
  void OnUpdate(InputEntity& input) override;
  void OnUp(InputEntity& input) override;
  void OnExecute() override;
  bool HasMoved(const InputEntity& input) const;
  void Tap(GameEntity& target);

  GameContext& gameContext;
  Vector2 startScreenPosition{};
  std::string currentUid;
  bool trackDragging = false;
  double downTime = 0;
  std::string previousUid;
  float doubleTapTimer = 0;
};

// Keeps the grabbed point of the world under the finger, and lets the camera glide on after it lifts.
class CameraDraggingSystem : public AbstractInputSystem {
 public:
  explicit CameraDraggingSystem(Contexts& contexts);

 private:
  void OnDown(InputEntity& input) override;
  void OnUpdate(InputEntity& input) override;
  void OnUp(InputEntity& input) override;
  void OnPinch(InputEntity& input) override;
  void OnExecute() override;
  bool IsCameraFree() const;
  void ShiftCamera(Vector2 shift);

  GameContext& gameContext;
  Vector2 worldDelta{};
  Vector2 screenDelta{};
  Vector2 lastFingerWorldPosition{};
  Vector2 lastFingerScreenPosition{};
  bool inertialMovement = false;
  float inertiaSpeed = 0;
  bool isDragging = false;
};

// The place for gestures of a run other than steering. So far it only lets a pending double tap lapse.
class DungeonInputSystem : public AbstractInputSystem {
 public:
  explicit DungeonInputSystem(Contexts& contexts);

 protected:
  void OnExecute() override;

  GameContext& gameContext;
  Vector2 startScreenPosition{};
  std::string currentUid;
  bool trackDragging = false;
  double downTime = 0;
  std::string previousUid;
  float doubleTapTimer = 0;
};
