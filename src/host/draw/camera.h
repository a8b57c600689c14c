// A camera looks straight at the plane z = 0 from its object's position. Screen points are pixels
// from the bottom left; viewport points run from 0 to 1. Both carry the distance from the camera as z.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/color.h"
#include "host/scene/scene_object.h"

class DrawList;
class Texture;

class Camera : public SceneComponent {
 public:
  static void Describe(Description<Camera>& d);

  // The first enabled camera whose object is tagged "MainCamera", or null.
  static Ref<Camera> Main();
  // The enabled cameras, lowest depth first.
  static std::vector<Camera*> All();

  // Half the width and height of what is seen, in world units.
  Vector2 HalfExtents() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // As this frame shows it, between two steps. With an object's `DrawnPosition`, it lets a widget
  // follow that object without trembling.
  Vector3 DrawnWorldToViewportPoint(Vector3 world) const;

  // From the world to the pixels of a picture, for a camera like this one at `eye`.
  Affine View(Vector3 eye, Vector2Int picture) const;
  // As this camera draws into a picture: the world where its object is drawn this frame, between two
  // steps, and canvases where it stands, as their widgets are laid out.
  Affine WorldView(Vector2Int picture) const { return View(Object().DrawnPosition(), picture); }
  Affine CanvasView(Vector2Int picture) const { return View(Object().Position(), picture); }
  // Adds what this camera sees, and then what its stack sees.
  void Draw(DrawList& list) const;
  // The same as a new picture on the camera's background. The camera need not be enabled.
  std::shared_ptr<Texture> Render(Vector2Int size) const;

  // Half the height of the view. A camera that is not orthographic gets it from its field of view and distance.
  bool orthographic = true;
  float orthographicSize = 5;
  float fieldOfView = 60;
  // Width over height; absent follows the picture.
  std::optional<float> aspect;
  Color background = Color::Black();
  int depth = 0;
  // A camera for canvases does not.
  bool drawsWorld = true;
  // Drawn right after this camera, whatever their depth.
  std::vector<Ref<Camera>> stack;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 HalfExtents(Vector2Int picture) const;
  Vector3 ViewportPoint(Vector3 world, Vector3 eye) const;
  void DrawAlone(DrawList& list) const;
};
