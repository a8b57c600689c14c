// The scene side of context UIs: the base of their components, and an authored anchor.
#pragma once

#include "dungeon/views/game_element_view_controller.h"

class UIRect;

class ContextUIObject : public SceneComponent {
 public:
  // The point of the world that the owner's context UIs hang over, when it stands at that position.
  static Vector3 AnchorPoint(const GameEntity& owner, Vector3 position);

  void Show(GameEntity& owner);
  void Hide() { OnHide(); }

  virtual void RePosition(Vector2 viewportPoint);
  virtual void OnShow() {}
  virtual void OnHide() {}

 protected:
  GameEntityRef gameEntity;

 private:
  // The world is drawn between two steps; a bar that moved only with the steps would tremble over it.
  void OnLateFrame() override;

  Ref<UIRect> contextParent;
  Ref<UIRect> rectTransform;
};

// On a view's template, says where the entity's context UIs hang.
class ContextUIAnchorObject : public SceneComponent, public IEventListener {
 public:
  static void Describe(Description<ContextUIAnchorObject>& d);

  void RegisterListeners(GameEntity& entity) override { entity.AddContextUIAnchor(position); }
  void DeregisterListeners(GameEntity&) override {}

 private:
  Vector3 position{};
};
