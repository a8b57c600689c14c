/*
 * Sizes and places rectangles by running the enabled controllers over the tree in the layout
 * phase, or over one subtree on request. Groups collect their items, measure them and cover each
 * with a slot, while a fitting controller asks the content on its own object for a size and sets
 * its rectangle to it. Since one controller's result is another's input, they run sorted by depth,
 * in three passes.
 */
#include "host/widgets/layout.h"

#include <algorithm>
#include <limits>

#include "base/process_state.h"
#include "host/host.h"
#include "host/log.h"

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();
// Cells that fill a row exactly must not wrap through rounding.
constexpr float kSlack = 0.01f;

int DepthOf(const SceneObject& object) { return object.Parent() ? 1 + DepthOf(*object.Parent()) : 0; }

// Where something of that size lies in an area, by fractions of the room to spare.
Rect Aligned(const Rect& area, Vector2 size, Vector2 fraction) {
  return {area.position + (area.size - size) * fraction, size};
}

// The test also keeps an empty group from computing 0 - 1 in an unsigned type. Three items with a
// spacing of 10 give 20.
float Gaps(size_t count, float spacing) { return count > 1 ? static_cast<float>(count - 1) * spacing : 0; }

}  // namespace

struct LayoutController::Registry {
  Registry() {
    Host::On(Phase::Layout).Add(this, [this] { Run(enabled); });
  }

  std::vector<LayoutController*> enabled;
};

// Controllers above the object do not run, so a parent group takes account of a changed size only
// when it is next laid out itself.
void LayoutController::Rebuild(SceneObject& object) {
  std::vector<LayoutController*> controllers = object.GetComponentsInChildren<LayoutController>();
  std::erase_if(controllers, [](const LayoutController* controller) { return !controller->IsEnabled(); });
  Run(controllers);
}

// Widths go down the tree, the sizes of contents come back up, and then the places go down.
void LayoutController::Run(const std::vector<LayoutController*>& controllers) {
  std::vector<std::pair<int, LayoutController*>> ordered;
  for (LayoutController* controller : controllers) {
    const bool arranges = !dynamic_cast<FitToContent*>(controller);
    // On one object the fitting controller sorts before the group: at depth 3 they get 6 and 7,
    // and a fitting child gets 8. Going down, a rectangle is sized before its children are placed
    // in it; going up, the children are finished before it is measured.
    ordered.emplace_back(2 * DepthOf(controller->Object()) + arranges, controller);
  }
  std::ranges::stable_sort(ordered, {}, [](const auto& entry) { return entry.first; });

  const auto apply = [](const auto& entry) { Log::Guard([&entry] { entry.second->Apply(); }); };
  std::for_each(ordered.begin(), ordered.end(), apply);
  // A wrapping label in a stretched column gets its width in the first pass and fits its height to
  // that. On the way up the column can then be fitted to the new height, and the last pass places
  // the children in the final rectangle.
  std::for_each(ordered.rbegin(), ordered.rend(), apply);
  std::for_each(ordered.begin(), ordered.end(), apply);
}

void LayoutController::OnEnable() { ProcessState<Registry>().enabled.push_back(this); }
// The registry holds plain pointers, so a controller must leave it before it is destroyed.
void LayoutController::OnDisable() { std::erase(ProcessState<Registry>().enabled, this); }

void LayoutItem::Describe(Description<LayoutItem>& d) {
  d.Base<SceneComponent>();
  d.Field("ignore", &LayoutItem::ignore);
  d.Field("flex", &LayoutItem::flex);
}

void LayoutGroup::Describe(Description<LayoutGroup>& d) {
  d.Base<SceneComponent>();
  d.Field("padding", &LayoutGroup::padding);
  d.Field("align", &LayoutGroup::align);
  d.Field("reverse", &LayoutGroup::reverse);
}

std::vector<UIRect*> LayoutGroup::Items() const {
  std::vector<UIRect*> items;
  for (const SceneObject* child : Object().Children()) {
    // Asks only for the child's own flag, so a group can be measured even while something above it
    // is inactive.
    if (!child->IsActiveSelf() || child->IsDoomed()) continue;
    const LayoutItem* options = child->FindComponent<LayoutItem>();
    UIRect* rect = child->FindComponent<UIRect>();
    if (rect && !(options && options->ignore)) items.push_back(rect);
  }
  if (reverse) std::ranges::reverse(items);
  return items;
}

Rect LayoutGroup::InnerArea() const { return padding.Shrink(UIRect::AreaOf(Object())); }

void LineLayout::Describe(Description<LineLayout>& d) {
  d.Base<LayoutGroup>();
  d.Field("spacing", &LineLayout::spacing);
  d.Field("expand", &LineLayout::expand);
  d.Field("stretch", &LineLayout::stretch);
}

Vector2 LineLayout::ContentSize(float) const {
  const std::vector<UIRect*> items = Items();
  std::vector<float> flexes;
  for (const UIRect* item : items) flexes.push_back(FlexOf(*item));
  return ContentOf(items, flexes);
}

Vector2 LineLayout::ContentOf(const std::vector<UIRect*>& items, const std::vector<float>& flexes) const {
  Vector2 size{};
  size[axis] = Gaps(items.size(), spacing);
  for (size_t i = 0; i < items.size(); ++i) {
    // A flexible item adds no length, since it lives on what is left, but its gap and its cross
    // size count. Lengths of 100 and 80 around a flexible item, with a spacing of 10, make 200
    // before padding.
    if (flexes[i] == 0) size[axis] += items[i]->Size()[axis];
    size[1 - axis] = std::max(size[1 - axis], items[i]->Size()[1 - axis]);
  }
  return size + padding.Total();
}

float LineLayout::FlexOf(const UIRect& item) const {
  const LayoutItem* options = item.Object().FindComponent<LayoutItem>();
  // The item's own flex goes before `expand`, so a 2 among expanded siblings takes twice their
  // share.
  if (options && options->flex > 0) return options->flex;
  return expand ? 1 : 0;
}

void LineLayout::Apply() {
  std::vector<UIRect*> items = Items();
  std::vector<float> flexes;
  for (const UIRect* item : items) flexes.push_back(FlexOf(*item));
  const Vector2 content = ContentOf(items, flexes);
  // Places count upward, and a column reads downward.
  if (axis == 1) {
    // Both lists turn together, because they are matched by index.
    std::ranges::reverse(items);
    std::ranges::reverse(flexes);
  }

  const Rect inner = InnerArea();
  float totalFlex = 0;
  for (const float flex : flexes) totalFlex += flex;
  const float spare = inner.size[axis] - (content - padding.Total())[axis];

  // Flexible items use up the spare length, so alignment shifts the line only when there are none:
  // 100 to spare at a fraction of 0.5 starts it 50 further on.
  float cursor = inner.position[axis] + (totalFlex > 0 ? 0 : spare * align.fraction[axis]);
  for (size_t i = 0; i < items.size(); ++i) {
    UIRect& item = *items[i];
    Vector2 size = item.Size();
    // Flexes of 1 and 3 split a spare 100 into 25 and 75. When the fixed items overflow, `spare`
    // is negative and the flexible ones shrink to nothing.
    if (const float flex = flexes[i]; flex > 0) size[axis] = std::max(spare, 0.0f) * flex / totalFlex;
    if (stretch) size[1 - axis] = inner.size[1 - axis];

    Rect slot = Aligned(inner, size, align.fraction);
    // Alignment holds for the cross axis only; along the line the cursor decides.
    slot.position[axis] = cursor;
    item.Cover(slot);
    cursor += size[axis] + spacing;
  }
}

struct GridLayout::Row {
  std::vector<UIRect*> items;
  Vector2 size{};
};

void GridLayout::Describe(Description<GridLayout>& d) {
  d.Base<LayoutGroup>();
  d.Field("cellSize", &GridLayout::cellSize);
  d.Field("spacing", &GridLayout::spacing);
  d.Field("columns", &GridLayout::columns);
}

Vector2 GridLayout::ContentSize(float width) const {
  return BlockSize(Rows(width - padding.Total().x)) + padding.Total();
}

// Only a cell size of zero both ways counts as unset. One with just a width gives cells of no
// height.
Vector2 GridLayout::SizeOf(const UIRect& item) const { return cellSize == Vector2{} ? item.Size() : cellSize; }

std::vector<GridLayout::Row> GridLayout::Rows(float width) const {
  std::vector<Row> rows;
  const auto hasRoom = [&](const Row& row, Vector2 size) {
    // A fixed column count ignores the width. Otherwise cells of 100 with a spacing of 10 fill a
    // width of 320 with three, and the fourth would need 430. An infinite width keeps all in one
    // row.
    return columns > 0 ? std::ssize(row.items) < columns : row.size.x + spacing.x + size.x <= width + kSlack;
  };
  for (UIRect* item : Items()) {
    const Vector2 size = SizeOf(*item);
    // A new row takes its first item without asking for room, so an item wider than the group
    // still gets a row.
    if (rows.empty() || !hasRoom(rows.back(), size)) rows.emplace_back();
    Row& row = rows.back();
    row.size = {row.size.x + (row.items.empty() ? 0 : spacing.x) + size.x, std::max(row.size.y, size.y)};
    row.items.push_back(item);
  }
  return rows;
}

Vector2 GridLayout::BlockSize(const std::vector<Row>& rows) const {
  Vector2 size{0, Gaps(rows.size(), spacing.y)};
  for (const Row& row : rows) size = {std::max(size.x, row.size.x), size.y + row.size.y};
  return size;
}

void GridLayout::Apply() {
  const Rect inner = InnerArea();
  const std::vector<Row> rows = Rows(inner.size.x);
  // Coordinates count upward, so rows start at the block's top edge and go down from it.
  float top = Aligned(inner, BlockSize(rows), align.fraction).Max().y;
  for (const Row& row : rows) {
    float left = Aligned(inner, row.size, align.fraction).position.x;
    for (UIRect* item : row.items) {
      const Vector2 size = SizeOf(*item);
      // The slot is as wide as the item and as tall as the row, so only the vertical fraction
      // matters: 40 in a row of 100 at 0.5 sits 30 above the row's bottom.
      item->Cover(Aligned({{left, top - row.size.y}, {size.x, row.size.y}}, size, align.fraction));
      left += size.x + spacing.x;
    }
    top -= row.size.y + spacing.y;
  }
}

void FitToContent::Describe(Description<FitToContent>& d) {
  d.Base<SceneComponent>();
  d.Field("width", &FitToContent::width);
  d.Field("height", &FitToContent::height);
  d.Field("minSize", &FitToContent::minSize);
  d.Field("maxSize", &FitToContent::maxSize);
}

void FitToContent::Apply() {
  // A group says more than the picture behind it.
  const IContentSize* source = Object().FindComponent<LayoutGroup>();
  if (!source) source = Object().FindComponent<IContentSize>();
  if (!source) return;

  UIRect& rect = UIRect::Of(Object());
  const Vector2 limit{maxSize.x > 0 ? maxSize.x : kUnbounded, maxSize.y > 0 ? maxSize.y : kUnbounded};
  // A fitted width is measured against the limit, not the present width, so the rectangle can grow
  // again after shrinking. The limit is applied last and beats the minimum: 500 at least and 400
  // at most gives 400.
  const Vector2 wanted = glm::min(glm::max(source->ContentSize(width ? limit.x : rect.Width()), minSize), limit);
  rect.SetSize({width ? wanted.x : rect.Width(), height ? wanted.y : rect.Height()});
}
