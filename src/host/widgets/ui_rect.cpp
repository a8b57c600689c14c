/*
 * Computes where an interface rectangle lies and how large it is, from anchors in fractions of the
 * parent, a pivot, an offset and a size delta. Authored JSON ends in the same fields that the
 * setters write. Once TakeOverPlacement has run, PlacedPosition turns those fields into a local
 * position and Place turns one back. Both rest on the parent's area, found by climbing the
 * hierarchy unless a KnownArea supplies it.
 */
#include "host/widgets/ui_rect.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "host/widgets/canvas.h"

namespace {

// Anchors are authored as a point or a span of the parent.
struct Anchors {
  Vector2 min{0.5f, 0.5f};
  Vector2 max{0.5f, 0.5f};

  void ReadJson(const Json& json, JsonContext& context);
};

struct NamedAnchors {
  std::string_view name;
  Anchors anchors;
};

// Fractions count upward from the bottom, so the top edge is y 1.
const NamedAnchors kNamedAnchors[] = {
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}}},       {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}}},        {"topLeft", {{0, 1}, {0, 1}}},
    {"topRight", {{1, 1}, {1, 1}}},           {"bottomLeft", {{0, 0}, {0, 0}}},
    {"bottomRight", {{1, 0}, {1, 0}}},        {"stretch", {{0, 0}, {1, 1}}},
    {"stretchX", {{0, 0.5f}, {1, 0.5f}}},     {"stretchY", {{0.5f, 0}, {0.5f, 1}}},
    {"stretchTop", {{0, 1}, {1, 1}}},         {"stretchBottom", {{0, 0}, {1, 0}}},
    {"stretchLeft", {{0, 0}, {0, 1}}},        {"stretchRight", {{1, 0}, {1, 1}}},
};

// Four numbers, of which two stand for both pairs and one for all.
std::array<float, 4> ReadFour(const Json& json, JsonContext& context) {
  std::vector<float> numbers;
  ReadJson(json.is_array() ? json : Json::array({json}), numbers, context);
  const size_t count = numbers.size();
  if (count != 1 && count != 2 && count != 4) throw JsonError("one, two or four numbers are expected");
  // The index wraps at the count: [8, 4] becomes 8, 4, 8, 4, and a lone number fills all four
  // places.
  return {numbers[0], numbers[1 % count], numbers[2 % count], numbers[3 % count]};
}

void Anchors::ReadJson(const Json& json, JsonContext& context) {
  if (!json.is_string()) {
    const auto [minX, minY, maxX, maxY] = ReadFour(json, context);
    *this = {{minX, minY}, {maxX, maxY}};
    return;
  }
  const std::string name = json.get<std::string>();
  const auto* named = std::ranges::find(kNamedAnchors, name, &NamedAnchors::name);
  if (named == std::end(kNamedAnchors)) throw JsonError("no anchor is named \"" + name + "\"");
  *this = named->anchors;
}

struct AuthoredRect {
  Anchors anchor;
  RectPoint pivot;
  Vector2 position{};
  Vector2 size{100, 100};
  Margins margins;
};
BOOST_DESCRIBE_STRUCT(AuthoredRect, (), (anchor, pivot, position, size, margins))

}  // namespace

void Margins::ReadJson(const Json& json, JsonContext& context) {
  const std::array<float, 4> sides = ReadFour(json, context);
  *this = {sides[0], sides[1], sides[2], sides[3]};
}

void RectPoint::ReadJson(const Json& json, JsonContext& context) {
  Anchors anchors;
  anchors.ReadJson(json, context);
  // Points are read as anchors, so a name that spans, such as "stretch", must be turned away here.
  if (anchors.min != anchors.max) throw JsonError("a point is expected");
  fraction = anchors.min;
}

void UIRect::Describe(Description<UIRect>& d) {
  d.Base<SceneComponent>();
  d.Property("position", &UIRect::AnchoredPosition, &UIRect::SetAnchoredPosition);
  d.Property("size", &UIRect::SizeDelta, &UIRect::SetSizeDelta);
  d.Property("pivot", &UIRect::Pivot, &UIRect::SetPivot);
  d.Property("anchorMin", &UIRect::AnchorMin, &UIRect::SetAnchorMin);
  d.Property("anchorMax", &UIRect::AnchorMax, &UIRect::SetAnchorMax);
}

void UIRect::ReadJson(const Json& json, JsonContext& context) {
  AuthoredRect authored;
  ::ReadJson(json, authored, context);
  TakeOverPlacement();

  SetAnchors(authored.anchor.min, authored.anchor.max);
  pivot = authored.pivot.fraction;
  // Added, not assigned, because the takeover has already put the object's own local position
  // here.
  anchoredPosition += authored.position;
  sizeDelta = authored.size;
  const Rect inset = authored.margins.Shrink({});
  for (int axis : {0, 1}) {
    // Margins count only where the anchors differ, and there they replace the authored size. With
    // left 10, right 20 and pivot 0.5, the size delta is -30 and the position moves by 10 - 15 =
    // -5; in a parent 200 wide that leaves 170, from 10 to 180.
    if (anchorMin[axis] == anchorMax[axis]) continue;
    sizeDelta[axis] = inset.size[axis];
    anchoredPosition[axis] += inset.position[axis] + inset.size[axis] * pivot[axis];
  }
}

UIRect& UIRect::Of(SceneObject& object) {
  if (UIRect* own = object.FindComponent<UIRect>()) return *own;
  return object.AddComponent<UIRect>([](UIRect& added) {
    added.SetAnchors({0, 0}, {1, 1});
    added.sizeDelta = {};
    added.TakeOverPlacement();
  });
}

Rect UIRect::AreaOf(const SceneObject& object) {
  if (const UIRect* own = object.FindComponent<UIRect>()) return own->Area();
  return object.Parent() ? AreaOf(*object.Parent()) : Rect{};
}

UIRect::~UIRect() {
  if (isPlacing) Object().SetPlacement(nullptr);
}

// Takes effect once, or the local position would be added twice. The position is read before this
// rectangle becomes its source.
void UIRect::TakeOverPlacement() {
  if (std::exchange(isPlacing, true)) return;
  const Vector3 position = Object().LocalPosition();
  anchoredPosition += Vector2(position);
  depth = position.z;
  Object().SetPlacement(this);
}

void UIRect::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
}

void UIRect::SetAnchoredPosition(Vector2 position) {
  // Going through the object lets it smooth a move made in a fixed step.
  if (isPlacing) Object().SetLocalPosition(ToVector3(AnchorPoint() + position, depth));
  // Stored here too, so the field holds the exact value given and is set even before the takeover.
  anchoredPosition = position;
}

Vector2 UIRect::Size() const {
  return anchorMin == anchorMax ? sizeDelta : sizeDelta + (anchorMax - anchorMin) * ParentArea().size;
}

// Solves Size for the delta with the parent as it is now. A width of 150 in a stretched parent 200
// wide stores -50, so it becomes 250 when the parent grows to 300.
void UIRect::SetSize(Vector2 size) { sizeDelta = size - (anchorMax - anchorMin) * ParentArea().size; }

Rect UIRect::Area() const {
  const Vector2 size = Size();
  return {-pivot * size, size};
}

Rect UIRect::AreaWithin(const Rect& parentArea) const {
  const Vector2 size = anchorMin == anchorMax ? sizeDelta : sizeDelta + (anchorMax - anchorMin) * parentArea.size;
  return {-pivot * size, size};
}

void UIRect::Stretch(const Margins& margins) {
  const Rect inset = margins.Shrink({});
  SetAnchors({0, 0}, {1, 1});
  sizeDelta = inset.size;
  anchoredPosition = inset.position + inset.size * pivot;
}

void UIRect::Cover(const Rect& areaInParent) {
  SetAnchors({0, 1}, {0, 1});
  sizeDelta = areaInParent.size;
  // AnchorPoint reads the anchors, so SetAnchors has to come first.
  anchoredPosition = areaInParent.position + areaInParent.size * pivot - AnchorPoint();
}

Rect UIRect::ScreenRect() const { return Canvas::ToScreen(Object()).Bounds(Area()); }
bool UIRect::ContainsScreenPoint(Vector2 screenPoint) const { return Area().Contains(ScreenToLocal(screenPoint)); }

Vector2 UIRect::ScreenToLocal(Vector2 screenPoint) const {
  return Canvas::ToScreen(Object()).Inverse().Point(screenPoint);
}

Vector3 UIRect::PlacedPosition() const {
  if (!followed) return ToVector3(AnchorPoint() + anchoredPosition, depth);
  const Vector2 eye = followed->Position();
  return ToVector3(Object().Parent() ? Object().Parent()->WorldMatrix().Inverse().Point(eye) : eye);
}

void UIRect::Place(Vector3 localPosition) {
  anchoredPosition = Vector2(localPosition) - AnchorPoint();
  depth = localPosition.z;
}

namespace {
thread_local const UIRect::KnownArea* knownArea = nullptr;
}  // namespace

// Each links to the one it hides and puts it back when it goes, so they must end in the reverse
// order of their creation, on the thread that made them.
UIRect::KnownArea::KnownArea(const SceneObject& object, const Rect& area)
    : object(&object), area(area), outer(std::exchange(knownArea, this)) {}

UIRect::KnownArea::~KnownArea() { knownArea = outer; }

Rect UIRect::ParentArea() const {
  const SceneObject* parent = Object().Parent();
  if (!parent) return {};
  return knownArea && knownArea->object == parent ? knownArea->area : AreaOf(*parent);
}

Vector2 UIRect::AnchorPoint() const {
  const Rect parent = ParentArea();
  // Between two anchors the pivot picks the spot: from 0 to 1 with pivot 0.25, a parent starting
  // at -100 and 200 wide gives -50. With one anchor point the pivot drops out.
  return parent.position + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}
