/*
 * Ties three things together for each element: a scene object from the pool of its template, a
 * handle from elementHandlePool, and an entry in currentList, which decides whether the element
 * counts as present. Adding fills the handle and then lists it. Removing runs the callbacks while
 * the handle is still listed, and only then returns object and handle to their pools.
 */
#include "framework/utils/list_controller.h"

#include <stdexcept>
#include <utility>

using ListElementHandle = ListController::ListElementHandle;

ListElementHandle& ListElementHandle::OnCreate(const Action& action) {
  if (action) action(*go);
  return *this;
}

ListElementHandle& ListElementHandle::OnDestroy(Action action) {
  onDestroyAction = std::move(action);
  return *this;
}

ListElementHandle& ListElementHandle::ToFront() {
  go->SetAsFirstSibling();
  return *this;
}

void ListController::Describe(Description<ListController>& d) {
  d.Base<SceneComponent>();
  d.Field("templates", &ListController::templates);
}

// Handles live in a deque because emplace_back there does not move the existing ones, so the raw
// pointers in the pool and in currentList stay valid.
ListController::ListController()
    : elementHandlePool([this] { return &handles.emplace_back(); }, [](ListElementHandle* handle) { *handle = {}; }) {}

ListElementHandle& ListController::AddElementWithResource(const ObjectTemplate& resource) {
  SceneObject& element = TakeLivingInstance(PoolOf(resource));
  ListElementHandle& handle = *elementHandlePool.Get();
  handle.go = element;
  handle.resource = resource;

  element.SetAsLastSibling();
  element.SetActive(true);
  // The handle is not in currentList yet, so Length() leaves the new element out during these
  // calls.
  for (IListElement* listener : element.GetComponentsInChildren<IListElement>()) listener->Created();
  currentList.push_back(&handle);
  return handle;
}

void ListController::RemoveElement(ListElementHandle& handle) {
  if (!Contains(currentList, &handle)) throw std::invalid_argument("The element is not in this list");

  // With no object left, only the handle is retired.
  if (SceneObject* element = handle.go) {
    for (IListElement* listener : element->GetComponentsInChildren<IListElement>()) listener->Destroyed();
    // The action is taken out before it runs, so a nested removal of this handle cannot run it
    // twice.
    if (const auto action = std::exchange(handle.onDestroyAction, {})) action(*element);
    // One of those calls may have cleared the list, and an element must not be pooled twice.
    if (!Contains(currentList, &handle)) return;
    PoolOf(handle.resource).Pool(element);
  }
  if (std::erase(currentList, &handle) > 0) elementHandlePool.Pool(&handle);
}

void ListController::ClearList() {
  while (!currentList.empty()) RemoveElement(*currentList.back());
}

InstancePool& ListController::PoolOf(const ObjectTemplate& resource) {
  if (InstancePool* pool = FindValue(resourcePool, resource)) return *pool;

  // The template is captured by value because the pool keeps this function after the reference
  // passed in may be gone.
  const auto create = [this, resource] {
    SceneObject& element = resource.Instantiate(&Object());
    element.SetLocalScale({1, 1, 1});
    element.SetLocalPosition({});
    element.SetActive(false);
    return Ref(element);
  };
  const auto deactivate = [](Ref<SceneObject>& element) { element->SetActive(false); };
  return resourcePool.try_emplace(resource, create, deactivate).first.value();
}
