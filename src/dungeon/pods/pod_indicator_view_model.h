// An arrow at the edge of the screen that points at a pod out of sight. Its argument is the pod, as a
// GameEntityRef.
#pragma once

#include "ecs/fwd.h"
#include "framework/ui/view_model.h"

class Camera;
class UIRect;

class PodIndicatorViewModel : public ViewModelBase {
 public:
  static void Describe(Description<PodIndicatorViewModel>& d);

  // Where the arrow for a direction sits, from the middle of the canvas. It keeps clear of the bars at the top.
  static Vector2 EdgePosition(Vector2 direction, Vector2 screenSize, Vector2 referenceResolution);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  bool IsBoosterPod() const { return isBoosterPod; }
  bool CanShowPod() const { return canShowPod; }
  // Degrees anticlockwise, for a picture that points down.
  float ArrowAngle() const { return arrowAngle; }

 private:
  void OnFrame() override;
  void UpdatePosition(const GameEntity& pod);

  Ref<UIRect> rectTransform;

  GameEntityRef podEntity;
  Ref<Camera> worldCamera;
  Vector2 referenceResolution{};
  bool isBoosterPod = false;
  bool canShowPod = false;
  float arrowAngle = 0;
};
