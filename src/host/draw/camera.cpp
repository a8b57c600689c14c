/*
 * Maps between world, viewport and screen, and draws the scene through a camera. All the mappings
 * rest on HalfExtents, the half size of the visible area in world units, so points and pictures
 * agree on the same framing. Enabled cameras register themselves in a list kept per process, which
 * Main and All search. Drawing goes from Draw through DrawAlone, once for the camera itself and
 * once for each usable camera in its stack.
 */
#include "host/draw/camera.h"

#include <algorithm>

#include "base/process_state.h"
#include "host/draw/draw_list.h"
#include "host/draw/renderer.h"
#include "host/draw/stage.h"
#include "host/log.h"
#include "host/platform/screen.h"

namespace {

// In the order in which they were enabled. The pointers do not own, so a camera must leave through
// OnDisable before it is destroyed.
struct EnabledCameras {
  std::vector<Camera*> all;
};

}  // namespace

void Camera::Describe(Description<Camera>& d) {
  d.Base<SceneComponent>();
  d.Field("orthographic", &Camera::orthographic);
  d.Field("orthographicSize", &Camera::orthographicSize);
  d.Field("fieldOfView", &Camera::fieldOfView);
  d.Field("aspect", &Camera::aspect);
  d.Field("background", &Camera::background);
  d.Field("depth", &Camera::depth);
  d.Field("drawsWorld", &Camera::drawsWorld);
  d.Field("stack", &Camera::stack);
}

Ref<Camera> Camera::Main() {
  for (Camera* camera : ProcessState<EnabledCameras>().all) {
    if (camera->Object().Tag() == "MainCamera") return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::All() {
  // Sorts a copy, since Main depends on the order of enabling. Cameras of equal depth keep that
  // order too.
  std::vector<Camera*> cameras = ProcessState<EnabledCameras>().all;
  std::ranges::stable_sort(cameras, {}, &Camera::depth);
  return cameras;
}

Vector2 Camera::HalfExtents() const { return HalfExtents(Screen::Size()); }

Vector2 Camera::HalfExtents(Vector2Int picture) const {
  // In perspective this is the half height at the plane z = 0: an eye at z = -10 with a field of
  // view of 60 degrees sees 10 * tan(30°), about 5.77 units, up and down.
  const float height =
      orthographic ? orthographicSize : std::abs(Object().Position().z) * std::tan(glm::radians(fieldOfView) / 2);
  // A set aspect overrides the picture's own. The lower bound keeps the divisions by these extents
  // finite, as for an eye at z = 0.
  return glm::max(Vector2{height * aspect.value_or(static_cast<float>(picture.x) / picture.y), height}, 1e-6f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return ViewportPoint(world, Object().Position()); }

Vector3 Camera::DrawnWorldToViewportPoint(Vector3 world) const {
  return ViewportPoint(world, Object().DrawnPosition());
}

Vector3 Camera::ViewportPoint(Vector3 world, Vector3 eye) const {
  const Vector3 seen = world - eye;
  // The eye lands at 0.5 and the edges at 0 and 1: with a half width of 8, a point 4 to the right
  // gives 4 / 8 * 0.5 + 0.5 = 0.75. The depth stays in world units, measured from the eye.
  return {Vector2(seen) / HalfExtents() * 0.5f + 0.5f, seen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  return Object().Position() + Vector3{(Vector2(viewport) * 2.0f - 1.0f) * HalfExtents(), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const { return screen / Vector3(Screen::Size(), 1); }
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const { return viewport * Vector3(Screen::Size(), 1); }

void Camera::Draw(DrawList& list) const {
  DrawAlone(list);
  for (const Camera* stacked : stack) {
    // Calls DrawAlone, not Draw, so a stacked camera's own stack is not followed and two cameras
    // that stack each other cannot recurse forever.
    if (stacked && stacked != this && stacked->IsActiveAndEnabled()) stacked->DrawAlone(list);
  }
}

std::shared_ptr<Texture> Camera::Render(Vector2Int size) const {
  return Stage::PaintApart([&](DrawList& list) {
    list.Begin(size, background);
    Draw(list);
  });
}

void Camera::OnEnable() { ProcessState<EnabledCameras>().all.push_back(this); }
void Camera::OnDisable() { std::erase(ProcessState<EnabledCameras>().all, this); }

Affine Camera::View(Vector3 eye, Vector2Int picture) const {
  const Vector2 middle = Vector2(picture) * 0.5f;
  // The right factor acts first and brings the eye to the origin; the left one scales to pixels
  // and moves that to the picture's middle. At 1920 by 1080 with a half height of 5, a unit takes
  // 540 / 5 = 108 pixels.
  return Affine::Placing(middle, middle / HalfExtents(picture)) * Affine::Placing(-Vector2(eye));
}

void Camera::DrawAlone(DrawList& list) const {
  if (drawsWorld) {
    list.SetView(WorldView(list.Size()));
    Renderer::DrawWorld(list);
  }
  // Canvases come after the world so that they cover it, and need their own view in place of the
  // world's.
  list.SetView(CanvasView(list.Size()));
  // Guarded one by one, so a canvas that throws is logged and the others are still drawn.
  Stage::OnDrawCanvases().ForEachHandler([&](const auto& draw) { Log::Guard([&] { draw(list, this); }); });
}
