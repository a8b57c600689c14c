/*
 * Holds a piece of interface over its owner by turning a point of the world into a place on the
 * canvas. Show has to come before RePosition, because it finds the two rectangles used there.
 */
#include "dungeon/context_ui/context_ui_object.h"

#include "framework/ui/ui_manager.h"
#include "host/draw/camera.h"
#include "host/widgets/canvas.h"
#include "host/widgets/ui_rect.h"

Vector3 ContextUIObject::AnchorPoint(const GameEntity& owner, Vector3 position) {
  return owner.hasContextUIAnchor() ? position + owner.contextUIAnchor().offset : position;
}

void ContextUIObject::Show(GameEntity& owner) {
  contextParent = UIRect::Of(UIManager::GetInstance()->Object().GetComponentInChildren<Canvas>()->Object());
  gameEntity = owner;
  rectTransform = UIRect::Of(Object());
  Object().SetActive(true);
  OnShow();
}

void ContextUIObject::RePosition(Vector2 viewportPoint) {
  // Viewport points run from 0 to 1, and taking off 0.5 measures them from the middle: 0.75 on a
  // parent 800 wide becomes 200.
  rectTransform->SetAnchoredPosition((viewportPoint - 0.5f) * contextParent->Size());
}

void ContextUIObject::OnLateFrame() {
  if (!gameEntity || !gameEntity->hasView()) return;

  const Vector3 anchor = AnchorPoint(*gameEntity, gameEntity->view().controller->Object().DrawnPosition());
  RePosition(Contexts::sharedInstance().game.camera().cameraController->Camera().DrawnWorldToViewportPoint(anchor));
}

void ContextUIAnchorObject::Describe(Description<ContextUIAnchorObject>& d) {
  d.Base<SceneComponent>();
  d.Field("position", &ContextUIAnchorObject::position);
}
