/*
 * Decides which enabled renderers are drawn, and in what order. Enabling puts a renderer into a
 * process-wide list; the world pass walks that list, drops what is out of view or held by a
 * canvas, and folds the renderers below a sorting group into one entry for the outermost group.
 * Entries are drawn by order, then nearness, then arrival, and a group's entry repeats that
 * sorting over its own subtree.
 */
#include "host/draw/renderer.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "base/process_state.h"
#include "host/draw/draw_list.h"
#include "host/log.h"

namespace {

// Removal shuffles `all`, so its order means nothing. `arrivals` only counts up, and its numbers
// keep the order of enabling.
struct EnabledRenderers {
  std::vector<Renderer*> all;
  uint64_t arrivals = 0;
};

// A renderer or a whole group, waiting for its turn.
struct Entry {
  int order;
  // Among equal orders, what stands lower is in front.
  float nearness;
  // Settles ties, which the sort would leave open because it is not stable. It is the enabling
  // number in DrawWorld and the place in the walk in Collect.
  uint64_t arrival;
  Renderer* renderer;
  const SortingGroup* group;
};

void DrawInOrder(std::vector<Entry>& entries, DrawList& list) {
  std::ranges::sort(entries, {},
                    [](const Entry& entry) { return std::tuple(entry.order, entry.nearness, entry.arrival); });
  for (const Entry& entry : entries) {
    Log::Guard([&] { entry.group ? entry.group->Draw(list) : entry.renderer->Draw(list); });
  }
}

// Compares the exact type, so a component derived from SortingGroup does not count.
const SortingGroup* EnabledGroupOf(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (typeid(*component) == typeid(SortingGroup) && component->IsEnabled()) {
      return static_cast<const SortingGroup*>(component.get());
    }
  }
  return nullptr;
}

bool DrawsSubtree(const SceneObject& object) {
  return std::ranges::any_of(object.Components(),
                             [](const auto& component) { return ComponentAs<IDrawsSubtree>(component.get()); });
}

// The group on the object itself is not looked at, or SortingGroup::Draw would list itself and
// recurse without end. A group further down becomes one entry and sorts its own subtree when
// drawn.
void Collect(const SceneObject& object, std::vector<Entry>& entries) {
  for (const auto& component : object.Components()) {
    auto* renderer = ComponentAs<Renderer>(component.get());
    if (renderer && renderer->IsEnabled()) entries.push_back({renderer->SortingOrder(), 0, entries.size(), renderer});
  }
  for (const SceneObject* child : object.Children()) {
    if (!child->IsActive() || DrawsSubtree(*child)) continue;
    if (const SortingGroup* group = EnabledGroupOf(*child)) {
      entries.push_back({group->SortingOrder(), 0, entries.size(), nullptr, group});
    } else {
      Collect(*child, entries);
    }
  }
}

const SortingGroup* OutermostGroup(const SceneObject& object) {
  const SortingGroup* outermost = nullptr;
  for (const SceneObject* above = &object; above; above = above->Parent()) {
    if (const SortingGroup* group = EnabledGroupOf(*above)) outermost = group;
  }
  return outermost;
}

const SceneObject* OutermostCanvas(const SceneObject& object) {
  const SceneObject* outermost = nullptr;
  for (const SceneObject* above = &object; above; above = above->Parent()) {
    if (DrawsSubtree(*above)) outermost = above;
  }
  return outermost;
}

}  // namespace

void Renderer::Describe(Description<Renderer>& d) {
  d.Base<SceneComponent>();
  d.Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::DrawWorld(DrawList& list) {
  std::vector<Entry> entries;
  std::unordered_set<const SortingGroup*> listedGroups;
  const std::vector<Renderer*>& all = ProcessState<EnabledRenderers>().all;
  for (size_t index = 0; index < all.size(); ++index) {
    // Renderers lie all over the heap and most are out of view, so the walk waits on memory more
    // than it works: ask for those a little ahead while this one is looked at.
    constexpr size_t kAhead = 8;
    if (index + kAhead < all.size()) __builtin_prefetch(all[index + kAhead]);
    Renderer* renderer = all[index];
    if (!list.IsVisible(renderer->Bounds())) continue;
    const SortingGroup* group = OutermostGroup(renderer->Object());
    // One visible renderer is enough to list its group; the others find it listed already.
    if (group && !listedGroups.insert(group).second) continue;
    if (OutermostCanvas(group ? group->Object() : renderer->Object())) continue;

    if (group) {
      // Lower nearness is drawn first: a group at y 5 gets -5 and comes before one at y 2 with -2,
      // which then covers it.
      entries.push_back({group->SortingOrder(), -group->Object().Position().y, renderer->arrival, nullptr, group});
    } else {
      // The lowest float puts lone renderers before, and so behind, groups of the same order.
      entries.push_back({renderer->sortingOrder, std::numeric_limits<float>::lowest(), renderer->arrival, renderer});
    }
  }
  DrawInOrder(entries, list);
}

void Renderer::OnEnable() {
  EnabledRenderers& enabled = ProcessState<EnabledRenderers>();
  arrival = enabled.arrivals++;
  slot = enabled.all.size();
  enabled.all.push_back(this);
}

// Fills the gap with the last renderer instead of shifting the rest. The moved one must learn its
// new slot, or its own removal would later take out another.
void Renderer::OnDisable() {
  std::vector<Renderer*>& all = ProcessState<EnabledRenderers>().all;
  all[slot] = all.back();
  all[slot]->slot = slot;
  all.pop_back();
}

Affine Renderer::RestingSpace() const {
  const SceneObject* canvas = OutermostCanvas(Object());
  return canvas ? canvas->DrawnWorldMatrix() : Affine{};
}

void SortingGroup::Describe(Description<SortingGroup>& d) {
  d.Base<SceneComponent>();
  d.Field("sortingOrder", &SortingGroup::sortingOrder);
}

void SortingGroup::Draw(DrawList& list) const {
  constexpr size_t kUsualCount = 16;
  std::vector<Entry> entries;
  entries.reserve(kUsualCount);
  Collect(Object(), entries);
  DrawInOrder(entries, list);
}
