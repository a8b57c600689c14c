// Components that show something, and the order they show it in. Higher sorting orders are drawn
// later. A sorting group takes its whole subtree into the order as one thing, and sorts it within.
#pragma once

#include <vector>

#include "host/scene/scene_object.h"

class DrawList;

// Marks a component, such as a canvas, that draws what lies below its object by itself. Cameras
// pass that subtree by; the marked component calls `Renderer::Draw` or `SortingGroup::Draw`.
class IDrawsSubtree {
 protected:
  ~IDrawsSubtree() = default;
};

class Renderer : public SceneComponent {
 public:
  static void Describe(Description<Renderer>& d);

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  virtual void Draw(DrawList& list) = 0;
  // The upright box in the world around what is drawn.
  virtual Rect Bounds() const = 0;

  // Draws everything enabled that the list's view can see and no canvas holds.
  static void DrawWorld(DrawList& list);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The space in which whatever is left behind stands still: the world, or the outermost canvas.
  Affine RestingSpace() const;

 private:
  int sortingOrder = 0;
  size_t slot = 0;
  uint64_t arrival = 0;
};

class SortingGroup : public SceneComponent {
 public:
  static void Describe(Description<SortingGroup>& d);

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  // Draws the renderers at and below the object by their orders; equal ones go in hierarchy order.
  void Draw(DrawList& list) const;

 private:
  int sortingOrder = 0;
};
