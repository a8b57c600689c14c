/*
 * Tests on each frame whether the pod is in the camera's view and, if not, puts the arrow at the
 * canvas edge in the pod's direction and turns it to match. Initialize has to fetch the camera and
 * the reference resolution before its first update, which uses both. Clearing the pod in Destroy
 * stops the updates.
 */
#include "dungeon/pods/pod_indicator_view_model.h"

#include "base/math.h"
#include "ecs/game.h"
#include "framework/ui/ui_manager.h"
#include "host/draw/camera.h"
#include "host/platform/screen.h"
#include "host/widgets/canvas.h"
#include "host/widgets/ui_rect.h"

namespace {

constexpr float PaddingLeftRight = 65;
constexpr float PaddingTop = 325;
constexpr float PaddingBottom = 75;

bool IsInView(Vector3 viewportPoint) {
  // The z of a point behind the camera is negative, so it is out of view whatever its x and y.
  return glm::all(glm::greaterThan(viewportPoint, Vector3{})) && viewportPoint.x < 1 && viewportPoint.y < 1;
}

}  // namespace

void PodIndicatorViewModel::Describe(Description<PodIndicatorViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("rectTransform", &PodIndicatorViewModel::rectTransform);
  d.Property("IsBoosterPod", &PodIndicatorViewModel::IsBoosterPod);
  d.Property("CanShowPod", &PodIndicatorViewModel::CanShowPod);
  d.Property("ArrowAngle", &PodIndicatorViewModel::ArrowAngle);
}

Vector2 PodIndicatorViewModel::EdgePosition(Vector2 direction, Vector2 screenSize, Vector2 referenceResolution) {
  // Zero for a screen of the reference proportions; positive for a narrower one, which draws the
  // side edges inwards.
  const float missingWidth = referenceResolution.x * screenSize.y / referenceResolution.y - screenSize.x;
  const Vector2 half = (referenceResolution - Vector2{missingWidth, 0}) / 2.0f;
  const float top = half.y - PaddingTop;
  const float bottom = PaddingBottom - half.y;

  const Vector2 slope = glm::abs(direction);
  if (slope.x > slope.y) {
    // With half at (540, 960), the direction (0.8, 0.6) gives an x of 475; y would be 720 and is
    // held at 635.
    return {std::copysign(half.x - PaddingLeftRight, direction.x), Clamp(half.y * direction.y / slope.x, bottom, top)};
  }
  // A direction of zero length ends up here and gives the middle of the bottom edge, without a
  // division by zero.
  return {slope.y > 0 ? half.x * direction.x / slope.y : 0, direction.y > 0 ? top : bottom};
}

void PodIndicatorViewModel::Initialize(const Value& arg) {
  podEntity = arg.Get<GameEntityRef>();
  Announce("IsBoosterPod", isBoosterPod, podEntity->hasBoosterPod());

  worldCamera = Contexts::sharedInstance().game.camera().cameraController->Camera();
  referenceResolution = UIManager::GetInstance()->Object().GetComponentInChildren<Canvas>()->referenceResolution;
  UpdatePosition(*podEntity);
}

void PodIndicatorViewModel::Destroy() { podEntity = nullptr; }

void PodIndicatorViewModel::OnFrame() {
  if (podEntity) UpdatePosition(*podEntity);
}

void PodIndicatorViewModel::UpdatePosition(const GameEntity& pod) {
  constexpr float kQuarterTurn = 90;

  canShowPod = !IsInView(worldCamera->WorldToViewportPoint(pod.position().value));
  if (canShowPod) {
    const Vector2 direction =
        Normalized(pod.position().value - Contexts::sharedInstance().game.cameraEntity()->position().value);
    rectTransform->SetAnchoredPosition(EdgePosition(direction, Screen::Size(), referenceResolution));
    // A pod straight to the right is at 0 degrees, and the picture that points down needs a turn
    // of 90 to face it.
    arrowAngle = glm::degrees(std::atan2(direction.y, direction.x)) + kQuarterTurn;
  }
  OnPropertyChanged("ArrowAngle");
  OnPropertyChanged("CanShowPod");
}
