/*
 * Listens to the joystick entity from just before the panel appears until after it has gone. Each
 * change either moves the base and thumb to the touch or, when disabled, sends both back to their
 * resting place. Screen points pass through the interface camera's viewport into canvas units, so
 * both parts are placed in the same space.
 */
#include "dungeon/joystick/joystick_panel.h"

#include "core/game_services.h"
#include "framework/ui/ui_manager.h"
#include "host/draw/camera.h"
#include "host/widgets/canvas.h"
#include "host/widgets/ui_rect.h"
#include "tutorial/tutorial_service.h"

void JoystickPanel::Describe(Description<JoystickPanel>& d) {
  d.Base<UIFrame<UIPanelProperties>>();
  d.Field("canvasGroup", &JoystickPanel::canvasGroup);
  d.Field("rect", &JoystickPanel::rect);
  d.Field("joystick", &JoystickPanel::joystick);
  d.Field("joystickThumb", &JoystickPanel::joystickThumb);
  d.Field("joystickInitialPosition", &JoystickPanel::joystickInitialPosition);
}

Vector2 JoystickPanel::ViewportToCanvasPoint(const UIRect& canvas, Vector2 viewportPoint) {
  // On a canvas of 1000 by 2000, the viewport point (0.75, 0.5) becomes (250, 0).
  return (viewportPoint - 0.5f) * canvas.Size();
}

void JoystickPanel::OnJoystick(GameEntity&, bool isEnabled, Vector3 startPosition, Vector3 currentPosition) {
  if (!isEnabled) {
    Rest();
    return;
  }

  if (canvasGroup->alpha == 0) canvasGroup->alpha = 1;
  const Vector2 start = ToCanvas(startPosition);
  joystick->SetAnchoredPosition(start);
  // The thumb stops at half the base's width: with a width of 200, a finger 150 away leaves it 100
  // from the middle.
  joystickThumb->SetAnchoredPosition(MoveTowards(start, ToCanvas(currentPosition), joystick->Width() / 2));
}

// The joystick entity must exist by now; on the way out it may already be gone, so
// OnAfterDisappear checks.
void JoystickPanel::OnBeforeAppear() { Contexts::sharedInstance().game.joystickEntity()->AddJoystickListener(this); }

void JoystickPanel::OnAfterDisappear() {
  const GameEntityPtr entity = Contexts::sharedInstance().game.joystickEntity();
  if (entity && entity->hasJoystickListener()) entity->RemoveJoystickListener(this);
}

void JoystickPanel::Rest() {
  joystick->SetAnchoredPosition(joystickInitialPosition);
  joystickThumb->SetAnchoredPosition(joystickInitialPosition);
  // Once the step is completed the alpha is left as it is, so the resting joystick stays in view
  // after a touch.
  if (!GameServices::Tutorial().IsStepCompleted(TutorialIds::kMoveStep)) canvasGroup->alpha = 0;
}

Vector2 JoystickPanel::ToCanvas(Vector3 screenPoint) const {
  const Camera& camera = UIManager::GetModule<UICameraModule>()->Camera();
  return ViewportToCanvasPoint(*rect, camera.ScreenToViewportPoint(screenPoint));
}
