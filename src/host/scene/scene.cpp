/*
 * Keeps the tree of live objects and drives their components through each frame. Components that
 * become live are enlisted, and each step, frame or late-frame pass prunes its list, starts what
 * is due and calls one hook on the rest. Destroy and Remove only queue their targets, and
 * DestroyDoomed later runs the last hooks and frees them, so raw pointers taken during a pass stay
 * good until then. Named scenes are instantiated under a temporary holder whose children become
 * roots, and loadedScenes remembers those roots by reference for unloading.
 */
#include "host/scene/scene.h"

#include <stdexcept>

#include "base/process_state.h"
#include "host/log.h"
#include "host/scene/component_registry.h"
#include "host/scene/object_template.h"

ComponentRegistry& ComponentRegistry::Current() { return ProcessState<ComponentRegistry>(); }

Scene& Scene::Current() { return ProcessState<Scene>(); }

// Frees the roots without running OnDisable or OnDestroy; DestroyAll is the way to have those
// hooks run.
Scene::~Scene() {
  for (SceneObject* root : std::exchange(roots, {})) delete root;
}

Ref<SceneObject> Scene::FindWithTag(std::string_view tag) const {
  return FindActive([tag](const SceneObject& object) { return object.Tag() == tag; });
}

Ref<SceneObject> Scene::FindByName(std::string_view name) const {
  return FindActive([name](const SceneObject& object) { return object.Name() == name; });
}

Ref<SceneObject> Scene::FindActive(const std::function<bool(const SceneObject&)>& matches) const {
  for (const SceneObject* root : roots) {
    // Subtree lists its starting object even when that one is inactive, so IsActive is still asked
    // of each.
    for (SceneObject* object : root->Subtree(Inactive::Skip)) {
      if (object->IsActive() && matches(*object)) return object;
    }
  }
  return nullptr;
}

size_t Scene::ObjectCount() const {
  size_t count = 0;
  for (const SceneObject* root : roots) count += root->Subtree().size();
  return count;
}

void Scene::Load(const std::string& sceneName) {
  const ObjectTemplate source = ObjectTemplate::Load("Scenes/" + sceneName);
  if (!source) throw std::runtime_error("There is no scene named " + sceneName);

  // The roots leave their holder together, so that each one's hooks find the others in place.
  SceneObject& holder = source.InstantiateInactive();
  // Emptying the holder first matters: destroying it would otherwise dismantle and delete its
  // children too.
  const std::vector<SceneObject*> sceneRoots = std::exchange(holder.children, {});
  holder.Destroy();
  std::vector<Ref<SceneObject>>& loaded = loadedScenes[sceneName];
  for (SceneObject* root : sceneRoots) {
    // Whatever was worked out about the world placement under the holder must go before the parent
    // changes. Loading a name twice adds the new roots to the same entry.
    root->Unsettle();
    root->parent = nullptr;
    roots.push_back(root);
    loaded.push_back(root);
  }
  for (SceneObject* root : sceneRoots) root->RefreshActivity();
}

SceneOperation Scene::LoadAsync(const std::string& sceneName) {
  // Caught here rather than logged as an exception: whoever loads the scene tells its fault once.
  auto error = std::make_shared<std::optional<std::string>>();
  const auto load = [this, sceneName, error] {
    try {
      Load(sceneName);
    } catch (const std::exception& fault) {
      *error = fault.what();
    }
  };
  return SceneOperation(CallAfter(Wait::NextFrame(), load).Start({}), error);
}

SceneOperation Scene::UnloadAsync(const std::string& sceneName) { return SceneOperation(Unload(sceneName).Start({})); }

Routine Scene::Unload(std::string sceneName) {
  // Destroy only queues, so the name stops being loaded at once while its objects live on until
  // DestroyDoomed. The waits keep the operation running into the next frame.
  for (SceneObject* root : RootsOf(sceneName)) root->Destroy();
  loadedScenes.erase(sceneName);
  co_await Wait::EndOfFrame();
  co_await Wait::NextFrame();
}

std::vector<SceneObject*> Scene::RootsOf(const std::string& sceneName) const {
  std::vector<SceneObject*> found;
  if (!IsLoaded(sceneName)) return found;
  for (SceneObject* root : loadedScenes.at(sceneName)) {
    // A root destroyed on its own since the load leaves a null reference here.
    if (root) found.push_back(root);
  }
  return found;
}

void Scene::Enlist(SceneComponent& component) {
  // One reference for every list: copying it is cheaper than finding the component's lifetime again.
  const Ref<SceneComponent> listed(component);
  if (!component.wasStarted) unstarted.push_back(listed);

  const auto enlist = [&component, &listed](Components& list, SceneComponent::Hook hook) {
    // The listed bit prevents double entries: a component switched off and on again between passes
    // is still in the list. RunHook clears the bit when it drops the entry.
    if ((component.listedHooks | component.unusedHooks) & hook) return;
    component.listedHooks |= hook;
    list.push_back(listed);
  };
  enlist(stepping, SceneComponent::kStepHook);
  enlist(framing, SceneComponent::kFrameHook);
  enlist(lateFraming, SceneComponent::kLateFrameHook);
}

void Scene::RunStarts() {
  // OnStart may enable further components, which land in the emptied list, hence the loop. One
  // that is switched off by now is dropped unstarted, and Enlist adds it again when it is enabled.
  while (!unstarted.empty()) {
    for (SceneComponent* component : std::exchange(unstarted, {})) {
      if (component) component->StartIfDue();
    }
  }
}

void Scene::RunStep() { RunHook(stepping, SceneComponent::kStepHook, &SceneComponent::OnStep); }

void Scene::RunFrame() { RunHook(framing, SceneComponent::kFrameHook, &SceneComponent::OnFrame); }

void Scene::RunLateFrame() { RunHook(lateFraming, SceneComponent::kLateFrameHook, &SceneComponent::OnLateFrame); }

void Scene::RunHook(Components& list, SceneComponent::Hook hook, void (SceneComponent::*call)()) {
  RunStarts();
  std::erase_if(list, [hook](SceneComponent* component) {
    if (!component) return true;
    if (component->isLive && !(component->unusedHooks & hook)) return false;
    component->listedHooks &= ~hook;
    return true;
  });

  // Components enabled during the pass join at the end of the list and wait for the next one.
  for (size_t i = 0, count = list.size(); i < count; ++i) {
    SceneComponent* component = list[i];
    if (component && component->isLive && component->wasStarted) Log::Guard([&] { (component->*call)(); });
  }
  RunStarts();
}

void Scene::SendPause(bool paused) {
  Broadcast([paused](SceneComponent& component) { component.OnApplicationPause(paused); });
}

void Scene::SendFocus(bool focused) {
  Broadcast([focused](SceneComponent& component) { component.OnApplicationFocus(focused); });
}

void Scene::SendQuit() {
  Broadcast([](SceneComponent& component) { component.OnApplicationQuit(); });
}

void Scene::Broadcast(const std::function<void(SceneComponent&)>& call) {
  for (SceneComponent* component : FindComponents<SceneComponent>(Inactive::Include)) {
    if (component->wasCreated) Log::Guard([&] { call(*component); });
  }
}

// Every hook of a batch runs before any of it is freed, so the doomed can still reach each other.
void Scene::DestroyDoomed() {
  // The last hooks may doom more objects or components, which form the next batch.
  while (!doomedObjects.empty() || !doomedComponents.empty()) {
    const std::vector<Ref<SceneObject>> objects = std::exchange(doomedObjects, {});
    const Components components = std::exchange(doomedComponents, {});

    for (SceneObject* object : objects) {
      if (!object) continue;
      object->SetActive(false);
      for (SceneComponent* component : object->GetComponentsInChildren<SceneComponent>(Inactive::Include)) {
        component->Dismantle();
      }
    }
    for (SceneComponent* component : components) {
      if (component) component->Dismantle();
    }

    for (SceneComponent* component : components) {
      // A component queued twice was freed at its first entry, so its second reference is null.
      if (!component) continue;
      SceneObject& owner = component->Object();
      if (owner.placement == dynamic_cast<IPlacement*>(component)) owner.placement = nullptr;
      const auto slot = std::ranges::find(owner.components, component, &std::unique_ptr<SceneComponent>::get);
      // Held here so that the component is freed after its slot has left the list.
      const std::unique_ptr<SceneComponent> removed = std::move(*slot);
      owner.components.erase(slot);
    }
    for (SceneObject* object : objects) {
      if (!object) continue;
      // The destructor does not unlink the object from its parent, so that happens first. If a
      // parent was freed earlier in the batch, its doomed child is already null.
      std::erase(object->Siblings(), object);
      delete object;
    }
  }
}

void Scene::DestroyAll() {
  // An OnDestroy hook can create new roots, so this repeats until none are left.
  while (!roots.empty()) {
    for (SceneObject* root : roots) root->Destroy();
    DestroyDoomed();
  }
  loadedScenes.clear();
}
