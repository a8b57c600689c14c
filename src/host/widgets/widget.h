// The base of every component that takes part in a canvas's picture or in its hit test. Both are
// made from one list: the active objects below the canvases, from back to front.
#pragma once

#include <optional>

#include "host/scene/scene_object.h"

class Camera;
class Canvas;
class DrawList;

// One entry of that list, with what it inherits from the objects above it.
struct ShownObject {
  SceneObject* object = nullptr;
  // The outermost canvas above it.
  const Canvas* canvas = nullptr;
  // From the object's coordinates to that canvas's.
  Affine toCanvas;
  Rect area;
  // In the canvas's coordinates.
  std::optional<Rect> clip;
  float opacity = 1;
  bool takesTouches = true;
  // The order of the nearest canvas that sorts itself.
  int sortingOrder = 0;
  // A sorting group above it has drawn its renderers already.
  bool isInSortingGroup = false;

  // Narrows the clip to the object's own rectangle.
  void ClipToArea();
  // The part of the rectangle that the clip and the screen leave, in screen pixels.
  std::optional<Rect> VisibleScreenRect() const;
};

class Widget : public SceneComponent {
 public:
  // Changes what holds for its object and everything below it.
  virtual void Affect(ShownObject& /*shown*/) const {}
  // The same for what lies below its object only.
  virtual void AffectBelow(ShownObject& /*shown*/) const {}
  virtual void Draw(DrawList& /*list*/, const Affine& /*toWorld*/, const Rect& /*area*/) {}
  // Whether a touch at a point in the object's coordinates stops here.
  virtual bool Catches(Vector2 /*point*/, const Rect& /*area*/) const { return false; }
};

// Lets touches through parts of its object and of everything below it.
class IRaycastFilter {
 public:
  // False lets the touch pass. The camera is the canvas's, and may be null.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;

 protected:
  ~IRaycastFilter() = default;
};
