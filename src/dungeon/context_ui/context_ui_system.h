// Gives each context UI a pooled object while its owner is on the screen. It works in the cleanup
// pass, after everything has moved and before destroyed owners are gone.
#pragma once

#include <optional>

#include "base/lifetime.h"
#include "base/vector.h"
#include "ecs/fwd.h"

class Camera;
class SceneObject;

class ContextUISystem : public System {
 public:
  explicit ContextUISystem(Contexts& contexts);

  void Initialize() override;
  void Cleanup() override;
  void TearDown() override;

 private:
  void UpdateEntityContextUI(GameEntity& owner);
  // The viewport point of the owner's anchor, if that is on the screen or just beside it.
  std::optional<Vector2> IsOnScreen(const GameEntity& owner) const;
  void ShowView(GameEntity& contextUI, GameEntity& owner, Vector2 viewportPoint);
  static void HideView(GameEntity& contextUI);

  GameContext& gameContext;
  GameGroup contextUIGroup;
  GameCollector positionCollector;
  GameCollector cameraCollector;
  GameCollector destroyEntityCollector;
  GameCollector destroyContextUICollector;
  Ref<Camera> camera;
  Ref<SceneObject> contextUIParent;
};
