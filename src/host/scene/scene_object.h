// A node of the scene: a name, a place in the hierarchy, a transform, and the components that give
// it behaviour. The scene owns every object and frees it only at the end of a frame, so a plain
// pointer is good within a call; whatever is kept is a Ref.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/affine.h"
#include "base/lifetime.h"
#include "base/reflect.h"
#include "base/vector.h"
#include "host/routine.h"

class SceneObject;

// Behaviour attached to a scene object. An error that escapes a hook is logged, and the loop goes on.
class SceneComponent : public Tracked {
 public:
  static void Describe(Description<SceneComponent>& d);

  SceneComponent() = default;
  SceneComponent(const SceneComponent&) = delete;

  // Not yet available in the constructor.
  SceneObject& Object() const { return *sceneObject; }
  // The description of the component's own class. `Address()` is the record its members take.
  const Type& GetType() const { return *componentType; }
  void* Address() const { return const_cast<void*>(dynamic_cast<const void*>(this)); }

  bool IsEnabled() const { return isEnabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Removes the component at the end of the frame.
  void Remove();

  // The routine stops when the object is deactivated. On an inactive object it logs and does not start.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  template <class T>
  Ref<T> GetComponent() const;

  // Adds a line for each authored binding, handler, sprite, clip or sound that does not exist.
  virtual void Validate(std::vector<std::string>& /*problems*/) const {}

 protected:
  // When the object is first active in the scene, with its fields filled. A whole subtree is
  // created before any of it is enabled; both go parent before child, components in authored order.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Once, after the call that first enabled the component and before its first step or frame.
  virtual void OnStart() {}
  virtual void OnDisable() {}
  // Only for a component that was created.
  virtual void OnDestroy() {}
  // The object, or one of its ancestors, has a new parent.
  virtual void OnParentChanged() {}
  // For created components, enabled or not.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Scene;

  enum Hook : uint8_t { kStepHook = 1, kFrameHook = 2, kLateFrameHook = 4 };

  // Override these to be called while enabled. The versions here take the component off the list.
  virtual void OnStep() { unusedHooks |= kStepHook; }
  virtual void OnFrame() { unusedHooks |= kFrameHook; }
  virtual void OnLateFrame() { unusedHooks |= kLateFrameHook; }

  void CreateIfDue();
  void EnableIfDue();
  void DisableIfDue();
  void StartIfDue();
  void Dismantle();

  SceneObject* sceneObject = nullptr;
  const Type* componentType = nullptr;
  std::vector<RoutineHandle> runningRoutines;
  bool isEnabled = true;
  bool wasCreated = false;
  bool wasStarted = false;
  bool wasDismantled = false;
  // Between OnEnable and OnDisable.
  bool isLive = false;
  uint8_t unusedHooks = 0;
  uint8_t listedHooks = 0;
};

inline constexpr ptrdiff_t kNoComponentOffset = PTRDIFF_MIN;

// Where T lies within a component of that class, or `kNoComponentOffset`: found by `dynamic_cast` once
// for each class, and kept out of line, since the table in front of it mostly answers.
template <class T>
[[gnu::noinline]] ptrdiff_t ComponentOffset(SceneComponent& component, const std::type_info& type) {
  static thread_local std::unordered_map<const std::type_info*, ptrdiff_t> offsets;
  const auto [known, isNew] = offsets.try_emplace(&type, kNoComponentOffset);
  if (isNew) {
    if (T* match = dynamic_cast<T*>(&component)) {
      known->second = reinterpret_cast<char*>(match) - reinterpret_cast<char*>(&component);
    }
  }
  return known->second;
}

// `dynamic_cast` from a component to a component class or interface, remembered for each class of
// component. Drawing, layout and the making of views ask the same questions of many objects, and a
// cast that fails compares the names of the classes on its way.
template <class T>
T* ComponentAs(SceneComponent* component) {
  if (!component) return nullptr;
  const std::type_info* type = &typeid(*component);
  // Where T lies depends on the component's class alone. A few classes are asked about most of the
  // time, and a small table answers for them without hashing.
  struct Recent {
    const std::type_info* type;
    ptrdiff_t offset;
  };
  static constexpr int kRecentBits = 6;
  static thread_local Recent recent[1 << kRecentBits];
  Recent& slot = recent[reinterpret_cast<uintptr_t>(type) * 0x9e3779b97f4a7c15u >> (64 - kRecentBits)];
  if (slot.type != type) slot = {type, ComponentOffset<T>(*component, *type)};
  if (slot.offset == kNoComponentOffset) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
}

// A component that decides its object's local position, as an anchored rectangle does.
class IPlacement {
 public:
  virtual Vector3 PlacedPosition() const = 0;
  virtual void Place(Vector3 localPosition) = 0;

 protected:
  ~IPlacement() = default;
};

enum class Inactive { Skip, Include };
enum class Keep { LocalPlacement, WorldPlacement };

class SceneObject final : public Tracked {
 public:
  // "active", "position", "rotation" and "scale" as properties, and the handler "SetActive".
  static void Describe(Description<SceneObject>& d);

  static SceneObject& Create(std::string name, SceneObject* parent = nullptr, bool active = true);
  SceneObject(const SceneObject&) = delete;
  ~SceneObject() override;
  // Destroys the object and all below it at the end of the frame.
  void Destroy();
  bool IsDoomed() const { return isDoomed; }

  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string newTag) { tag = std::move(newTag); }
  // A number from 0 to 31 by which cameras and queries choose objects.
  int Layer() const { return layer; }
  void SetLayer(int newLayer) { layer = newLayer; }
  // The names from the root down, joined by "/".
  std::string Path() const;

  bool IsActiveSelf() const { return isActiveSelf; }
  // Active itself, and below active ancestors only.
  bool IsActive() const { return isActive; }
  void SetActive(bool active);

  SceneObject* Parent() const { return parent; }
  // Copy the list before changing the hierarchy while walking it.
  const std::vector<SceneObject*>& Children() const { return children; }
  // The object becomes the last child; under the parent it already has, nothing moves.
  void SetParent(SceneObject* newParent, Keep keep = Keep::LocalPlacement);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsBelowOrSame(const SceneObject& ancestor) const;
  // By a path of child names, in which "." and ".." may stand.
  Ref<SceneObject> Find(std::string_view path) const;
  // The first object of that name below this one, shallowest first.
  Ref<SceneObject> FindDescendant(std::string_view descendantName) const;

  Vector3 LocalPosition() const { return placement ? placement->PlacedPosition() : localPosition; }
  void SetLocalPosition(Vector3 position);
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 scale);
  // Degrees about x, y and z.
  Vector3 LocalAngles() const { return localAngles; }
  void SetLocalAngles(Vector3 angles);
  // The same in the world. Depth is the plain sum of the local z values.
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Vector3 Angles() const;
  void SetAngles(Vector3 angles);
  Vector3 WorldScale() const;
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  void SetPlacement(IPlacement* newPlacement);

  // What is drawn. A move made in a fixed step is spread over the frames until the next step.
  Vector3 DrawnLocalPosition() const;
  Vector3 DrawnPosition() const;
  Affine DrawnLocalMatrix() const;
  Affine DrawnWorldMatrix() const;
  // Shows this step's moves at once. Activating an object does so by itself.
  void SkipInterpolation();

  // `setUp` fills the component's fields before its hooks run.
  template <class T, class SetUp>
  T& AddComponent(SetUp setUp) {
    T& component = static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>()));
    setUp(component);
    Awaken(component);
    return component;
  }
  template <class T>
  T& AddComponent() {
    return AddComponent<T>([](T&) {});
  }
  template <class T>
  T& GetOrAddComponent() {
    T* existing = FindComponent<T>();
    return existing ? *existing : AddComponent<T>();
  }
  // Adds a component without running its hooks: for objects that are not active yet.
  SceneComponent& Attach(std::unique_ptr<SceneComponent> component, const Type& type);
  const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return components; }

  // T is a component class or any interface of one. The searches start with the object itself.
  template <class T>
  T* FindComponent() const {
    for (const auto& component : components) {
      if (T* match = ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  Ref<T> GetComponent() const {
    return FindComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    CollectComponents(found);
    return found;
  }
  template <class T>
  Ref<T> GetComponentInParents() const {
    for (const SceneObject* object = this; object; object = object->parent) {
      if (T* match = object->FindComponent<T>()) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> found;
    for (const SceneObject* object : Subtree(inactive)) object->CollectComponents(found);
    return found;
  }
  template <class T>
  Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    for (const SceneObject* object : Subtree(inactive)) {
      if (T* match = object->FindComponent<T>()) return match;
    }
    return nullptr;
  }
  // This object and those below it, parent before child. Skip leaves out switched-off branches.
  std::vector<SceneObject*> Subtree(Inactive inactive = Inactive::Include) const;

 private:
  friend class Scene;
  friend class SceneComponent;
  friend class ObjectTemplate;

  SceneObject() = default;

  template <class T>
  void CollectComponents(std::vector<T*>& found) const {
    for (const auto& component : components) {
      if (T* match = ComponentAs<T>(component.get())) found.push_back(match);
    }
  }
  std::vector<SceneObject*>& Siblings() const;
  // What SetParent does, but for telling the components that have begun.
  void Move(SceneObject* newParent, Keep keep);
  // For an instance made ahead, none of whose hooks have begun: a few hundred of them are taken in
  // one frame, and asking each of their components would find none to tell.
  void MoveFresh(SceneObject* newParent);
  void Awaken(SceneComponent& component);
  void RefreshActivity();
  void SpreadActivity(bool active, std::vector<SceneComponent*>& affected);
  size_t CountSubtree(Inactive inactive) const;
  void CollectSubtree(Inactive inactive, std::vector<SceneObject*>& found) const;
  // Whether the object and all above it stand still until one of them is moved, so that what is
  // worked out from their transforms may be kept. Marks the whole line of ancestors on the way.
  bool Settle() const;
  // Forgets what was kept here and below: the object is about to move.
  void Unsettle();
  bool HasCreatedComponents() const;

  std::string name;
  std::string tag;
  int layer = 0;
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> children;
  std::vector<std::unique_ptr<SceneComponent>> components;
  bool isActiveSelf = false;
  bool isActive = false;
  bool isDoomed = false;

  Vector3 localPosition{};
  Vector3 localAngles{};
  Vector3 localScale{1, 1, 1};
  IPlacement* placement = nullptr;
  Vector3 positionBeforeStep{};
  int64_t movedInStep = -1;
  int64_t jumpedInStep = -1;

  // Most of the world stands still, while drawing, sorting and physics ask for its transforms in
  // every frame, each a walk up the hierarchy. A settled object keeps what they asked. An object is
  // only settled below a settled parent, so unsettling stops wherever it finds one that is not.
  mutable bool isSettled = false;
  mutable bool knowsPosition = false;
  mutable bool knowsWorldMatrix = false;
  mutable bool knowsDrawnWorldMatrix = false;
  mutable Vector3 knownPosition{};
  mutable Affine knownWorldMatrix;
  mutable Affine knownDrawnWorldMatrix;
};

template <class T>
Ref<T> SceneComponent::GetComponent() const {
  return Object().GetComponent<T>();
}
