// A canvas draws the widgets below it in hierarchy order and finds the one under a finger. The
// outermost one fills the screen: it is 1080 units wide and at least 1920 high, with its origin in
// the middle. One inside it can lift its part of the tree to another place in the order.
#pragma once

#include <vector>

#include "host/draw/renderer.h"
#include "host/widgets/widget.h"

class Canvas final : public Widget, public IDrawsSubtree {
 public:
  static void Describe(Description<Canvas>& d);

  // The outermost canvas at or above the object, or null.
  static Canvas* RootOf(const SceneObject& object);
  // From the coordinates of an object below a canvas to screen pixels.
  static Affine ToScreen(const SceneObject& object);
  // From back to front.
  static std::vector<ShownObject> ShownObjects();
  // The frontmost object that catches a touch there, or null.
  static SceneObject* HitTest(Vector2 screenPoint);
  // Whether something drawn in front of the object, and not part of it, catches a touch there: a popup
  // that has come up over a button, say. An object that is not shown is covered wherever anything else
  // catches touches.
  static bool IsCoveredAt(const SceneObject& object, Vector2 screenPoint);

  // These describe an outermost canvas. Screen pixels to one unit, and its size in units.
  float ScaleFactor() const;
  Vector2 Size() const;
  Affine ToScreen() const;

  void Affect(ShownObject& shown) const override;

  Vector2 referenceResolution{1080, 1920};
  // With a camera the canvas stands in front of it and fills its view, so that the camera converts
  // the world positions of widgets. Without one it is drawn last, and world positions are pixels.
  Ref<Camera> camera;
  // Higher is in front. For an inner canvas it counts only with `overrideSorting`, which also frees
  // it from the masks above it; it then takes touches only if its object has a Raycaster.
  int sortingOrder = 0;
  bool overrideSorting = false;

 private:
  struct Registry;

  void OnEnable() override;
  void OnDisable() override;
  void OnCreate() override { FitToScreen(); }
  void OnParentChanged() override { FitToScreen(); }
  void FitToScreen();
};

// Lets a canvas that overrides its sorting take touches.
class Raycaster final : public SceneComponent {};

// Fades, disables or makes untouchable everything at and below its object.
class CanvasGroup final : public Widget {
 public:
  static void Describe(Description<CanvasGroup>& d);

  void Affect(ShownObject& shown) const override;

  float alpha = 1;
  // Controls that are not interactable still catch touches, and ignore them.
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Cuts off whatever is drawn or touched outside its rectangle.
class Mask final : public Widget {
 public:
  void Affect(ShownObject& shown) const override { shown.ClipToArea(); }
};
