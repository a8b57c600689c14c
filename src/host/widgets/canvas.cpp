#include "host/widgets/canvas.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "base/math.h"
#include "base/process_state.h"
#include "host/draw/camera.h"
#include "host/draw/draw_list.h"
#include "host/draw/stage.h"
#include "host/host.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/widgets/pointer.h"
#include "host/widgets/ui_rect.h"

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  const Vector2 min = glm::max(a.Min(), b.Min());
  return {min, glm::max(glm::min(a.Max(), b.Max()) - min, 0.0f)};
}

template <class T, class Visit>
void ForEachEnabled(const SceneObject& object, Visit visit) {
  for (const auto& component : object.Components()) {
    T* match = ComponentAs<T>(component.get());
    if (match && component->IsEnabled()) visit(*match);
  }
}

template <class T>
T* FindEnabled(const SceneObject& object) {
  T* found = nullptr;
  ForEachEnabled<T>(object, [&found](T& match) { found = &match; });
  return found;
}

// What drawing asks of an object's components, in their order. It depends on their classes alone, and
// is kept while the object holds the same components; whether each is enabled is asked as it is used.
struct Parts {
  struct Part {
    SceneComponent* component;
    const std::type_info* type;
    Widget* widget;
    Renderer* renderer;
    SortingGroup* group;
  };
  const SceneObject* object = nullptr;
  std::vector<Part> parts;
  UIRect* rect = nullptr;
  bool isKnown = false;

  template <class Visit>
  void ForEachWidget(Visit visit) const {
    for (const Part& part : parts) {
      if (part.widget && part.component->IsEnabled()) visit(*part.widget);
    }
  }
  SortingGroup* EnabledGroup() const {
    SortingGroup* found = nullptr;
    for (const Part& part : parts) {
      if (part.group && part.component->IsEnabled()) found = part.group;
    }
    return found;
  }
};

// What drawing asks of the objects below one canvas, kept in the order in which they were last
// walked: the next walk mostly meets the same objects in the same order, and finds each in its place.
// One met elsewhere is looked up by its address; one not met is forgotten at the end of the walk.
class PartsOfObjects {
 public:
  // Valid until the next call, since the walk grows.
  const Parts& Of(const SceneObject& object) {
    Parts* found = nullptr;
    if (next < last.size() && last[next].object == &object) {
      found = &last[next++];
    } else if (const size_t place = PlaceOf(object); place < last.size()) {
      found = &last[place];
      next = place + 1;
    }
    Parts& known = found ? walked.emplace_back(std::move(*found)) : walked.emplace_back();
    if (found) found->object = nullptr;
    known.object = &object;

    const auto& components = object.Components();
    bool isSame = known.isKnown && known.parts.size() == components.size();
    for (size_t index = 0; isSame && index < components.size(); ++index) {
      const Parts::Part& part = known.parts[index];
      isSame = part.component == components[index].get() && part.type == &typeid(*components[index]);
    }
    if (isSame) return known;

    known.isKnown = true;
    known.parts.clear();
    for (const auto& owned : components) {
      SceneComponent* component = owned.get();
      known.parts.push_back({component, &typeid(*component), ComponentAs<Widget>(component),
                             ComponentAs<Renderer>(component), ComponentAs<SortingGroup>(component)});
    }
    known.rect = object.FindComponent<UIRect>();
    return known;
  }
  // Where the walk has come to: the place of the next object that it meets.
  uint32_t Place() const { return static_cast<uint32_t>(walked.size()); }

  void EndWalk() {
    std::swap(last, walked);
    walked.clear();
    walked.reserve(last.size());
    next = 0;
    places.clear();
  }
  // What the last walk met at that place, until the next walk starts.
  const Parts& Walked(uint32_t place) const { return last[place]; }

 private:
  size_t PlaceOf(const SceneObject& object) {
    if (places.empty()) {
      for (size_t place = 0; place < last.size(); ++place) places.emplace(last[place].object, place);
    }
    const auto found = places.find(&object);
    return found != places.end() && last[found->second].object == &object ? found->second : last.size();
  }

  std::vector<Parts> walked, last;
  size_t next = 0;
  // Of the last walk, made when an object is first met out of its place.
  std::unordered_map<const SceneObject*, size_t> places;
};

// An object as the walk met it, and where its parts are kept.
struct Walked {
  ShownObject shown;
  PartsOfObjects* known;
  uint32_t place;
};

// `placing` is the area that the object's children are placed in: that of its own rectangle, or the
// nearest above it. `parts` is read before the walk goes below.
void Collect(ShownObject shown, const Parts& parts, uint32_t place, const Rect& placing, std::vector<Walked>& list,
             PartsOfObjects& known) {
  const SceneObject& object = *shown.object;
  parts.ForEachWidget([&shown](const Widget& widget) { widget.Affect(shown); });
  list.push_back({shown, &known, place});
  parts.ForEachWidget([&shown](const Widget& widget) { widget.AffectBelow(shown); });

  shown.isInSortingGroup |= parts.EnabledGroup() != nullptr;
  // Placing a child asks for the area it is placed in, which is known here.
  const UIRect::KnownArea placingArea(object, placing);
  for (SceneObject* child : object.Children()) {
    if (!child->IsActive()) continue;
    const uint32_t childPlace = known.Place();
    const Parts& childParts = known.Of(*child);
    ShownObject below = shown;
    below.object = child;
    below.toCanvas = shown.toCanvas * child->DrawnLocalMatrix();
    const Rect childPlacing = childParts.rect ? childParts.rect->AreaWithin(placing) : placing;
    if (childParts.rect) below.area = childPlacing;
    Collect(below, childParts, childPlace, childPlacing, list, known);
  }
}

void DrawObject(DrawList& list, const ShownObject& shown, const Affine& canvasToWorld, const Parts& parts) {
  const Affine toWorld = canvasToWorld * shown.toCanvas;
  if (list.IsVisible(toWorld, shown.area)) {
    parts.ForEachWidget([&](Widget& widget) { widget.Draw(list, toWorld, shown.area); });
  }

  if (shown.isInSortingGroup) return;
  if (const SortingGroup* group = parts.EnabledGroup()) return group->Draw(list);
  for (const Parts::Part& part : parts.parts) {
    if (part.renderer && part.component->IsEnabled()) part.renderer->Draw(list);
  }
}

bool PassesFilters(const ShownObject& shown, Vector2 screenPoint) {
  bool isValid = true;
  for (const SceneObject* object = shown.object; object; object = object->Parent()) {
    ForEachEnabled<IRaycastFilter>(*object, [&](const IRaycastFilter& filter) {
      isValid = isValid && filter.IsRaycastLocationValid(screenPoint, shown.canvas->camera);
    });
  }
  return isValid;
}

bool IsHit(const ShownObject& shown, Vector2 screenPoint) {
  if (!shown.takesTouches || shown.toCanvas.Determinant() == 0) return false;
  const Vector2 onCanvas = shown.canvas->ToScreen().Inverse().Point(screenPoint);
  if (shown.clip && !shown.clip->Contains(onCanvas)) return false;

  const Vector2 point = shown.toCanvas.Inverse().Point(onCanvas);
  bool isCaught = false;
  ForEachEnabled<Widget>(*shown.object, [&](const Widget& widget) { isCaught |= widget.Catches(point, shown.area); });
  return isCaught && PassesFilters(shown, screenPoint);
}

}  // namespace

void ShownObject::ClipToArea() {
  const Rect box = toCanvas.Bounds(area);
  clip = clip ? Intersection(*clip, box) : box;
}

std::optional<Rect> ShownObject::VisibleScreenRect() const {
  ShownObject clipped = *this;
  clipped.ClipToArea();
  const Rect visible = Intersection(canvas->ToScreen().Bounds(*clipped.clip), {{0, 0}, Screen::Size()});
  // What merely touches an edge, as the next page does, is not seen.
  return visible.size.x >= 1 && visible.size.y >= 1 ? std::optional(visible) : std::nullopt;
}

struct Canvas::Registry {
  Registry() {
    Host::On(Phase::Input).Add(this, &Registry::FitAll);
    Host::On(Phase::Animation).Add(this, &Registry::FitAll);
    Stage::OnDrawCanvases().Add(this, &Registry::Draw);
  }

  void FitAll() {
    for (Canvas* canvas : enabled) canvas->FitToScreen();
  }

  template <class Wanted>
  std::vector<Walked> Shown(Wanted isWanted) {
    std::vector<Walked> list;
    for (const Canvas* canvas : enabled) {
      if (RootOf(canvas->Object()) != canvas || !isWanted(*canvas)) continue;
      const Rect area{canvas->Size() * -0.5f, canvas->Size()};
      PartsOfObjects& known = parts[canvas];
      const uint32_t place = known.Place();
      const Parts& rootParts = known.Of(canvas->Object());
      Collect({.object = &canvas->Object(), .canvas = canvas, .area = area, .sortingOrder = canvas->sortingOrder},
              rootParts, place, UIRect::AreaOf(canvas->Object()), list, known);
      known.EndWalk();
    }
    const auto order = [](const Walked& walked) {
      const Camera* camera = walked.shown.canvas->camera;
      return std::tuple(!camera, camera ? camera->depth : 0, walked.shown.sortingOrder);
    };
    // Mostly it is in order already, and moving every object through a sort costs more than the walk.
    if (!std::ranges::is_sorted(list, {}, order)) std::ranges::stable_sort(list, {}, order);
    return list;
  }

  void Draw(DrawList& list, const Camera* camera) {
    FitAll();
    const Canvas* canvas = nullptr;
    Affine canvasToWorld;
    for (const Walked& walked : Shown([camera](const Canvas& each) { return each.camera.Get() == camera; })) {
      const ShownObject& shown = walked.shown;
      if (shown.opacity <= 0) continue;
      if (std::exchange(canvas, shown.canvas) != shown.canvas) canvasToWorld = canvas->Object().WorldMatrix();
      list.SetOpacity(shown.opacity);
      if (shown.clip) list.PushClip(canvasToWorld, *shown.clip);
      Log::Guard([&] { DrawObject(list, shown, canvasToWorld, walked.known->Walked(walked.place)); });
      if (shown.clip) list.PopClip();
    }
    list.SetOpacity(1);
  }

  std::vector<Canvas*> enabled;
  // Shown objects are walked in every frame, and seldom change their components or their order.
  std::unordered_map<const Canvas*, PartsOfObjects> parts;
};

void Canvas::Describe(Description<Canvas>& d) {
  d.Base<SceneComponent>();
  d.Field("referenceResolution", &Canvas::referenceResolution);
  d.Field("camera", &Canvas::camera);
  d.Field("sortingOrder", &Canvas::sortingOrder);
  d.Field("overrideSorting", &Canvas::overrideSorting);
}

Canvas* Canvas::RootOf(const SceneObject& object) {
  Canvas* outer = object.Parent() ? RootOf(*object.Parent()) : nullptr;
  return outer ? outer : object.FindComponent<Canvas>();
}

Affine Canvas::ToScreen(const SceneObject& object) {
  const Canvas* canvas = RootOf(object);
  if (!canvas) return object.WorldMatrix();

  Affine toCanvas;
  for (const SceneObject* inner = &object; inner != &canvas->Object(); inner = inner->Parent()) {
    toCanvas = inner->LocalMatrix() * toCanvas;
  }
  return canvas->ToScreen() * toCanvas;
}

std::vector<ShownObject> Canvas::ShownObjects() {
  const std::vector<Walked> walked = ProcessState<Registry>().Shown(
      [](const Canvas& canvas) { return !canvas.camera || canvas.camera->IsActiveAndEnabled(); });
  std::vector<ShownObject> list;
  list.reserve(walked.size());
  for (const Walked& each : walked) list.push_back(each.shown);
  return list;
}

SceneObject* Canvas::HitTest(Vector2 screenPoint) {
  const std::vector<ShownObject> list = ShownObjects();
  for (auto shown = list.rbegin(); shown != list.rend(); ++shown) {
    if (IsHit(*shown, screenPoint)) return shown->object;
  }
  return nullptr;
}

bool Canvas::IsCoveredAt(const SceneObject& object, Vector2 screenPoint) {
  const std::vector<ShownObject> list = ShownObjects();
  const auto isPart = [&object](const ShownObject& shown) { return shown.object->IsBelowOrSame(object); };
  const auto first = std::ranges::find_if(list, isPart);
  const auto isCover = [&](const ShownObject& shown) { return !isPart(shown) && IsHit(shown, screenPoint); };
  return std::any_of(first == list.end() ? list.begin() : first, list.end(), isCover);
}

float Canvas::ScaleFactor() const {
  const Vector2 factors = Vector2(Screen::Size()) / referenceResolution;
  return std::min(factors.x, factors.y);
}

Vector2 Canvas::Size() const { return Vector2(Screen::Size()) / ScaleFactor(); }

Affine Canvas::ToScreen() const { return Affine::Placing(Vector2(Screen::Size()) * 0.5f, Vector2(ScaleFactor())); }

void Canvas::Affect(ShownObject& shown) const {
  if (!overrideSorting || shown.canvas == this) return;
  shown.sortingOrder = sortingOrder;
  shown.clip.reset();
  shown.takesTouches &= FindEnabled<Raycaster>(Object()) != nullptr;
}

void Canvas::OnEnable() {
  ProcessState<Registry>().enabled.push_back(this);
  FitToScreen();
  StartPointerRouting();
}

void Canvas::OnDisable() {
  Registry& registry = ProcessState<Registry>();
  std::erase(registry.enabled, this);
  registry.parts.erase(this);
}

void Canvas::FitToScreen() {
  if (RootOf(Object()) != this) return;

  UIRect& rect = UIRect::Of(Object());
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(Size());
  // A camera inside the canvas is in front of it already.
  const bool followsCamera = camera && !camera->Object().IsBelowOrSame(Object());
  rect.followed = followsCamera ? &camera->Object() : nullptr;
  if (!camera) Object().SetPosition(ToVector3(ToScreen().origin));

  const float scale = camera ? 2 * camera->HalfExtents().y / Size().y : ScaleFactor();
  const Vector2 parentScale = Object().Parent() ? Vector2(Object().Parent()->WorldScale()) : Vector2{1, 1};
  Object().SetLocalScale(ToVector3(scale / parentScale, 1));
}

void CanvasGroup::Describe(Description<CanvasGroup>& d) {
  d.Base<SceneComponent>();
  d.Field("alpha", &CanvasGroup::alpha);
  d.Field("interactable", &CanvasGroup::interactable);
  d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void CanvasGroup::Affect(ShownObject& shown) const {
  shown.opacity *= Clamp01(alpha);
  shown.takesTouches &= blocksRaycasts;
}
