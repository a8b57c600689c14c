// The anchored rectangle: it places and sizes its object against the rectangle of the parent. An
// object without one covers its parent's rectangle. docs/widgets.md shows how it is authored.
#pragma once

#include "host/scene/scene_object.h"

// Authored as [left, top, right, bottom], [sides, top and bottom], or one number.
struct Margins {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  Vector2 Total() const { return {left + right, top + bottom}; }
  Rect Shrink(const Rect& area) const { return {area.position + Vector2{left, bottom}, area.size - Total()}; }
  void ReadJson(const Json& json, JsonContext& context);
};

// A point of a rectangle, in fractions from its bottom left. Authored as [x, y] or a name such as "topLeft".
struct RectPoint {
  Vector2 fraction{0.5f, 0.5f};

  void ReadJson(const Json& json, JsonContext& context);
};

class UIRect final : public SceneComponent, public IPlacement {
 public:
  // For clips: "position" (anchored), "size" (the size delta), "pivot", "anchorMin" and "anchorMax".
  static void Describe(Description<UIRect>& d);
  void ReadJson(const Json& json, JsonContext& context);

  // The object's own. One that covers the parent is added when it has none.
  static UIRect& Of(SceneObject& object);
  // The object's rectangle in its own coordinates, whether or not it has this component.
  static Rect AreaOf(const SceneObject& object);
  // While one lives, rectangles placed in that object take its area as given instead of asking for it
  // again up the hierarchy. It must be the object's area as it is, and nothing may change it meanwhile.
  class KnownArea {
   public:
    KnownArea(const SceneObject& object, const Rect& area);
    ~KnownArea();
    KnownArea(const KnownArea&) = delete;
    KnownArea& operator=(const KnownArea&) = delete;

   private:
    friend class UIRect;
    const SceneObject* object;
    Rect area;
    const KnownArea* outer;
  };

  ~UIRect() override;

  // Fractions of the parent's rectangle. Where the two differ, this one stretches with the parent.
  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMin(Vector2 fraction) { anchorMin = fraction; }
  void SetAnchorMax(Vector2 fraction) { anchorMax = fraction; }
  void SetAnchors(Vector2 min, Vector2 max);
  // The point of this rectangle that is positioned, and that it turns and scales about.
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 fraction) { pivot = fraction; }
  // From the anchor to the pivot.
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vector2 position);
  // The size beyond the span of the anchors: with one anchor point, simply the size.
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 delta) { sizeDelta = delta; }

  Vector2 Size() const;
  void SetSize(Vector2 size);
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // In the object's own coordinates, whose origin is the pivot.
  Rect Area() const;
  // The same, for a parent whose area is known already, as it is to a walk down the tree.
  Rect AreaWithin(const Rect& parentArea) const;
  // Anchors it to all four sides of the parent.
  void Stretch(const Margins& margins = {});
  // Makes it cover an area given in the parent's coordinates, anchored to the parent's top left.
  void Cover(const Rect& areaInParent);

  // The upright box around it, in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  Vector2 ScreenToLocal(Vector2 screenPoint) const;

  Vector3 PlacedPosition() const override;
  void Place(Vector3 localPosition) override;

 private:
  friend class Canvas;

  void OnCreate() override { TakeOverPlacement(); }
  void TakeOverPlacement();
  Rect ParentArea() const;
  Vector2 AnchorPoint() const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};
  float depth = 0;
  bool isPlacing = false;
  // An outermost canvas keeps its rectangle in front of its camera, wherever that moves.
  Ref<SceneObject> followed;
};
