// Fills its object with elements made from templates, and keeps the removed ones, inactive, for the next addition.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "base/collections.h"
#include "framework/utils/scene_object_pool.h"
#include "host/scene/scene_object.h"
#include "host/widgets/ui_rect.h"

class ListController : public SceneComponent {
 public:
  // For the components of an element that want to know of each addition and removal.
  class IListElement {
   public:
    virtual void Created() = 0;
    virtual void Destroyed() = 0;

   protected:
    ~IListElement() = default;
  };

  // Stands for an element until that is removed; after that the handle is used again for another.
  class ListElementHandle : public Tracked {
   public:
    using Action = std::function<void(::SceneObject&)>;

    ::SceneObject& SceneObject() const { return *go; }
    Ref<UIRect> Rectangle() const { return go->GetComponent<UIRect>(); }
    const ObjectTemplate& Resource() const { return resource; }

    // Runs the action at once.
    ListElementHandle& OnCreate(const Action& action);
    // The same with a component of the element's own object, null when it has none.
    template <class T>
    ListElementHandle& OnCreate(const std::function<void(Ref<T>)>& action) {
      if (action) action(go->GetComponent<T>());
      return *this;
    }
    // Runs the action at the removal, in place of any earlier one.
    ListElementHandle& OnDestroy(Action action);
    ListElementHandle& ToFront();

   private:
    friend class ListController;

    Ref<::SceneObject> go;
    ObjectTemplate resource;
    Action onDestroyAction;
  };

  static void Describe(Description<ListController>& d);

  ListController();

  int Length() const { return static_cast<int>(currentList.size()); }
  // In the order of addition, however the elements are shown.
  ListElementHandle& Item(int index) const { return *currentList.at(index); }

  ListElementHandle& AddElement() { return AddElementWithIndex(0); }
  ListElementHandle& AddElementWithIndex(int index) { return AddElementWithResource(templates.at(index)); }
  ListElementHandle& AddElementWithResource(const ObjectTemplate& resource);
  // Throws for a handle that was removed already.
  void RemoveElement(ListElementHandle& handle);
  void ClearList();

  // Shows the elements in the order of `key(handle)`; those with equal keys stay in the order of addition.
  template <class Key>
  void Sort(Key key, bool descending = false) {
    std::vector<ListElementHandle*> sorted = currentList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](auto* a, auto* b) { return descending ? key(*b) < key(*a) : key(*a) < key(*b); });
    for (ListElementHandle* handle : sorted) handle->go->SetAsLastSibling();
  }

  std::vector<ObjectTemplate> templates;

 private:
  InstancePool& PoolOf(const ObjectTemplate& resource);

  OrderedMap<ObjectTemplate, InstancePool> resourcePool;
  std::deque<ListElementHandle> handles;
  ObjectPool<ListElementHandle*> elementHandlePool;
  std::vector<ListElementHandle*> currentList;
};
