// Components that place and size rectangles. They run at the end of every frame, so animate an
// object inside an arranged child, not the child's own position. A group arranges its active
// children that have a UIRect; one without, such as a background, covers the group as usual.
#pragma once

#include <vector>

#include "host/widgets/ui_rect.h"

// A component that knows how much room its content takes.
class IContentSize {
 public:
  // `width` is infinite when the content may be as wide as it likes.
  virtual Vector2 ContentSize(float width) const = 0;

 protected:
  ~IContentSize() = default;
};

class LayoutController : public SceneComponent {
 public:
  // Lays out the object and everything below it at once.
  static void Rebuild(SceneObject& object);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Registry;

  static void Run(const std::vector<LayoutController*>& controllers);
  virtual void Apply() = 0;
};

// How a group treats one child.
class LayoutItem final : public SceneComponent {
 public:
  static void Describe(Description<LayoutItem>& d);

  bool ignore = false;
  // Above 0, its length in a row or column is this share of the room that the others leave.
  float flex = 0;
};

class LayoutGroup : public LayoutController, public IContentSize {
 public:
  static void Describe(Description<LayoutGroup>& d);

  Margins padding;
  // Where the children gather when there is room to spare.
  RectPoint align;
  bool reverse = false;

 protected:
  std::vector<UIRect*> Items() const;
  Rect InnerArea() const;
};

class LineLayout : public LayoutGroup {
 public:
  static void Describe(Description<LineLayout>& d);

  Vector2 ContentSize(float width) const override;

  float spacing = 0;
  // The children share the length equally.
  bool expand = false;
  // The children take the whole height of a row, or the whole width of a column.
  bool stretch = false;

 protected:
  explicit LineLayout(int mainAxis) : axis(mainAxis) {}

 private:
  void Apply() override;
  float FlexOf(const UIRect& item) const;
  // The same for the items that the group has now, each with its share of the spare length.
  Vector2 ContentOf(const std::vector<UIRect*>& items, const std::vector<float>& flexes) const;

  int axis;
};

// From left to right.
class RowLayout final : public LineLayout {
 public:
  RowLayout() : LineLayout(0) {}
};

// From top to bottom.
class ColumnLayout final : public LineLayout {
 public:
  ColumnLayout() : LineLayout(1) {}
};

// Rows that wrap. Each row is aligned by itself, so a short last row is centred by default.
class GridLayout final : public LayoutGroup {
 public:
  static void Describe(Description<GridLayout>& d);

  Vector2 ContentSize(float width) const override;

  // Zero leaves each child its own size.
  Vector2 cellSize{};
  Vector2 spacing{};
  // Zero puts as many in a row as fit.
  int columns = 0;

 private:
  struct Row;

  void Apply() override;
  Vector2 SizeOf(const UIRect& item) const;
  std::vector<Row> Rows(float width) const;
  Vector2 BlockSize(const std::vector<Row>& rows) const;
};

// Sizes its rectangle to the group, label or image on the same object.
class FitToContent final : public LayoutController {
 public:
  static void Describe(Description<FitToContent>& d);

  bool width = false;
  bool height = false;
  Vector2 minSize{};
  // Zero is no limit. A label that reaches it wraps or shrinks.
  Vector2 maxSize{};

 private:
  void Apply() override;
};
