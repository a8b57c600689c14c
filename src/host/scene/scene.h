// The scene owns every scene object, calls the components' per-frame hooks, and loads the named
// scenes of assets/Scenes/ beside what is already there.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/collections.h"
#include "host/scene/scene_object.h"

// The loading or unloading of a named scene, which takes at least one frame.
class SceneOperation {
 public:
  SceneOperation() = default;
  SceneOperation(RoutineHandle started, std::shared_ptr<const std::optional<std::string>> error)
      : routine(std::move(started)), error(std::move(error)) {}
  explicit SceneOperation(RoutineHandle started) : routine(std::move(started)) {}

  bool IsDone() const { return !routine.IsRunning(); }
  float Progress() const { return IsDone() ? 1.0f : 0.5f; }
  // Why a load failed, naming the file; absent while it runs and once it has succeeded.
  std::optional<std::string> Error() const { return error ? *error : std::nullopt; }

 private:
  RoutineHandle routine;
  std::shared_ptr<const std::optional<std::string>> error;
};

class Scene {
 public:
  static Scene& Current();
  ~Scene();

  const std::vector<SceneObject*>& Roots() const { return roots; }
  // The first active object with that tag, or that name.
  Ref<SceneObject> FindWithTag(std::string_view tag) const;
  Ref<SceneObject> FindByName(std::string_view name) const;
  template <class T>
  std::vector<T*> FindComponents(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> found;
    for (SceneObject* root : roots) {
      if (inactive == Inactive::Skip && !root->IsActive()) continue;
      for (T* component : root->GetComponentsInChildren<T>(inactive)) found.push_back(component);
    }
    return found;
  }
  size_t ObjectCount() const;

  // A scene file is a template whose children become roots. Loading throws when it is missing or malformed.
  void Load(const std::string& sceneName);
  // A scene that cannot be loaded is left out; the operation tells why.
  SceneOperation LoadAsync(const std::string& sceneName);
  SceneOperation UnloadAsync(const std::string& sceneName);
  bool IsLoaded(const std::string& sceneName) const { return loadedScenes.count(sceneName) > 0; }
  std::vector<SceneObject*> RootsOf(const std::string& sceneName) const;

 private:
  friend class Host;
  friend class SceneObject;
  friend class SceneComponent;

  using Components = std::vector<Ref<SceneComponent>>;

  void Enlist(SceneComponent& component);
  void RunStarts();
  void RunStep();
  void RunFrame();
  void RunLateFrame();
  void RunHook(Components& list, SceneComponent::Hook hook, void (SceneComponent::*call)());
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();
  void Broadcast(const std::function<void(SceneComponent&)>& call);
  void DestroyDoomed();
  void DestroyAll();
  Ref<SceneObject> FindActive(const std::function<bool(const SceneObject&)>& matches) const;
  Routine Unload(std::string sceneName);

  std::vector<SceneObject*> roots;
  Components unstarted;
  Components stepping;
  Components framing;
  Components lateFraming;
  std::vector<Ref<SceneObject>> doomedObjects;
  Components doomedComponents;
  OrderedMap<std::string, std::vector<Ref<SceneObject>>> loadedScenes;
};
