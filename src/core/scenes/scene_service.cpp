/*
 * Runs scene loads and unloads as routines on the lifecycle service and reports their end through
 * callbacks or OnLoadFailed. OnInit has to come first: starting a routine requires the lifecycle,
 * and binding entities requires the game context. Once a load succeeds, the subtree of each root
 * in the scene is walked and its behaviours receive their entities, and then onLoaded is called.
 */
#include "core/scenes/scene_service.h"

#include "ecs/game.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/log.h"
#include "host/scene/scene.h"

namespace {

// An operation that is already done gets no progress call, and no closing 1 is sent after the
// loop, so completion must be taken from the callback instead.
Routine Follow(SceneOperation operation, ISceneService::Progression progression) {
  while (!operation.IsDone()) {
    if (progression) progression(operation.Progress());
    co_await Wait::NextFrame();
  }
}

// The name is taken by value because the routine outlives the caller's string.
Routine Unload(std::string sceneName, Callback onUnloaded, ISceneService::Progression progression) {
  Routine unloading = Follow(Scene::Current().UnloadAsync(sceneName), std::move(progression));
  co_await std::move(unloading);
  CallIfSet(onUnloaded);
}

}  // namespace

void BindEntityBehaviours(GameContext& context, SceneObject& object) {
  for (SceneObject* each : object.Subtree()) {
    const std::vector<IEntityBehaviour*> behaviours = each->GetComponents<IEntityBehaviour>();
    if (behaviours.empty()) continue;

    GameEntity& entity = context.CreateEntity();
    for (IEntityBehaviour* behaviour : behaviours) behaviour->Initialize(entity);
  }
}

void SceneService::OnInit() {
  gameContext = &Contexts::sharedInstance().game;
  lifecycle = &AppServices::Lifecycle();
  Status = ServiceStatus::INITIALIZED;
}

void SceneService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void SceneService::LoadScene(const std::string& sceneName, Callback onLoaded, Progression progression) {
  Require(lifecycle).AttachRoutine(Load(sceneName, std::move(onLoaded), std::move(progression)));
}

void SceneService::UnloadScene(const std::string& sceneName, Callback onUnloaded, Progression progression) {
  Require(lifecycle).AttachRoutine(Unload(sceneName, std::move(onUnloaded), std::move(progression)));
}

Routine SceneService::Load(std::string sceneName, Callback onLoaded, Progression progression) {
  const SceneOperation operation = Scene::Current().LoadAsync(sceneName);
  Routine loading = Follow(operation, std::move(progression));
  co_await std::move(loading);
  // A finished operation may still have failed, so the outcome is read from the scene.
  if (!Scene::Current().IsLoaded(sceneName)) {
    const std::string why = operation.Error().value_or("Scenes/" + sceneName + ".json did not load");
    if (OnLoadFailed.IsEmpty()) Log::Error(why);
    OnLoadFailed.Raise(sceneName, why);
    co_return;
  }
  // Entities are bound first, so onLoaded can rely on them.
  InitializeScene(sceneName);
  CallIfSet(onLoaded);
}

void SceneService::InitializeScene(const std::string& sceneName) {
  for (SceneObject* root : Scene::Current().RootsOf(sceneName)) InitializeSceneObject(*root);
}

void SceneService::InitializeSceneObject(SceneObject& object) { BindEntityBehaviours(Require(gameContext), object); }
