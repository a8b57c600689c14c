// Draws the floating joystick: the base where the finger went down, and the thumb under the finger
// as far as the rim allows. Until the player has learnt to steer it shows only while touched.
#pragma once

#include "ecs/game.h"
#include "framework/ui/ui_frame.h"

class CanvasGroup;
class UIRect;

class JoystickPanel : public UIPanel<>, public IJoystickListener {
 public:
  static void Describe(Description<JoystickPanel>& d);

  // Counted from the middle of the canvas.
  static Vector2 ViewportToCanvasPoint(const UIRect& canvas, Vector2 viewportPoint);

  void OnJoystick(GameEntity& entity, bool isEnabled, Vector3 startPosition, Vector3 currentPosition) override;

 private:
  void OnBeforeAppear() override;
  void OnAfterDisappear() override;
  void Rest();
  Vector2 ToCanvas(Vector3 screenPoint) const;

  Ref<CanvasGroup> canvasGroup;
  Ref<UIRect> rect;
  Ref<UIRect> joystick;
  Ref<UIRect> joystickThumb;
  Vector2 joystickInitialPosition{};
};
