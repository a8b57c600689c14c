// A window onto a larger rectangle, its content, which a finger or the wheel moves. It masks what
// lies outside, and runs on unscaled time. Content smaller than the view rests where its pivot says.
//
// At rest it shows only whole rows: a row that an edge of the view would cut is hidden until the content
// moves again. The rows are the children of the content's row, column or grid layout, and of such layouts
// inside it that run the same way, as the cards of a shop's category do. With a `moreSprite` it shows that
// sprite at the foot of the view, in the room the hidden rows leave, while the list goes on below.
#pragma once

#include <optional>
#include <vector>

#include "base/event.h"
#include "host/draw/sprite.h"
#include "host/widgets/layout.h"
#include "host/widgets/pointer.h"
#include "host/widgets/widget.h"

class ScrollView final : public Widget, public IDragHandler, public IWheelHandler {
 public:
  // Elastic content can be pulled past its ends, and springs back.
  enum class Movement { Elastic, Clamped, Unrestricted };
  BOOST_DESCRIBE_NESTED_ENUM(Movement, Elastic, Clamped, Unrestricted)

  static void Describe(Description<ScrollView>& d);

  // The authored one, or else the first child with a rectangle. Throws when there is none.
  UIRect& Content() const;

  // 0 shows the content's left or bottom end and 1 the other; beyond them while it is pulled past an end.
  Vector2 NormalizedPosition() const;
  // Stops whatever motion there is.
  void SetNormalizedPosition(Vector2 position);
  // Eases there, unless a finger takes over.
  void GlideTo(Vector2 normalizedPosition);
  void StopMovement();
  // Units a second.
  Vector2 Velocity() const { return velocity; }
  bool IsDragging() const { return isDragging; }
  // Nothing moves it, and it is within its ends.
  bool IsAtRest() const;
  // At rest, with a row below its bottom edge, and a `moreSprite` to say so.
  bool ShowsMore() const;

  void Affect(ShownObject& shown) const override { shown.ClipToArea(); }
  void AffectBelow(ShownObject& shown) const override;
  void Draw(DrawList& list, const Affine& toWorld, const Rect& area) override;
  bool Catches(Vector2 point, const Rect& area) const override { return area.Contains(point); }
  bool TakesDrag(Vector2 direction) const override;
  void OnTouched() override { velocity = {}; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  bool OnWheel(Vector2 notches) override;

  // Which ways the player can move it.
  bool horizontal = false;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  bool inertia = true;
  // Units to a notch of the wheel; 0 leaves the wheel to others.
  float wheelStep = 160;
  // Off for a strip whose cut cells are part of the picture, such as a reel.
  bool hidesCutRows = true;
  // Drawn at the foot of the view, `moreSize` units square, while at rest a row lies below its bottom edge.
  SpriteRef moreSprite;
  float moreSize = 56;

  // With the normalised position, in each frame in which it changed.
  Event<Vector2> valueChanged;
  Event<> dragEnded;

 private:
  void OnDisable() override;
  void OnLateFrame() override;
  void Coast(float seconds);
  // The anchored positions of the content that show its two ends.
  Rect Range() const;
  Vector2 PositionAt(Vector2 normalizedPosition) const;
  Vector2 FreeAxes() const { return {horizontal ? 1 : 0, vertical ? 1 : 0}; }
  // The part of the view, in its own coordinates, in which no row is cut along the axis.
  Rect WholeRowsArea(int axis) const;
  // Whether a row starts below the bottom edge, cut or out of sight.
  bool GoesOnBelow() const;

  mutable Ref<UIRect> content;
  Vector2 velocity{};
  std::optional<Vector2> glideTarget;
  bool isDragging = false;
  // Where the content would be if nothing held it back.
  Vector2 draggedPosition{};
  std::optional<Vector2> reportedPosition;
};

// Makes the scroll view on its object a row of pages, each the size of the view, that snap into
// place. The pages are the active children of the content.
class PageView final : public LayoutController {
 public:
  static void Describe(Description<PageView>& d);

  // Lays the pages out at once and shows the current one. Also works while inactive.
  void Initialize();
  std::vector<SceneObject*> Pages() const;
  int CurrentPage() const { return currentPage; }

  // The first jumps and the second slides. Both raise `pageChanged` at once, even for the current page.
  void GoToPage(int index);
  void ChangePage(int index);

  // A swipe raises it only when it ends on another page.
  Event<int> pageChanged;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void Apply() override;
  void Snap();
  ScrollView& View() const;
  int ClampToPages(int index) const;
  Vector2 PositionOf(int index) const;

  int currentPage = 0;
};
