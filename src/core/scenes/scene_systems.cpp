/*
 * Turns components on entities into scene service calls and writes the results back as components.
 * A Scene entity is loaded and gains SceneLoaded; with UnloadScene added it is unloaded and gains
 * SceneUnloaded. The callbacks can come frames later, so they hold a GameEntityRef and test it
 * before touching the entity.
 */
#include "core/scenes/scene_systems.h"

#include "core/game_services.h"
#include "core/scenes/scene_service.h"
#include "ecs/game.h"

LoadSceneSystem::LoadSceneSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Scene)), sceneService(GameServices::Scene()) {}

bool LoadSceneSystem::Filter(GameEntity& entity) { return entity.hasScene() && !entity.isSceneLoaded(); }

void LoadSceneSystem::Execute(const GameEntities& entities) {
  for (GameEntity& entity : entities) {
    const GameEntityRef scene = entity;
    const auto onLoaded = [scene] {
      if (!scene) return;
      // A load that is done at once reports no progress, so the component may never have been set.
      if (scene->hasSceneLoading()) scene->RemoveSceneLoading();
      scene->SetSceneLoaded(true);
    };
    const auto onProgress = [scene](float progression) {
      if (scene) scene->ReplaceSceneLoading(progression);
    };
    sceneService.LoadScene(entity.scene().name, onLoaded, onProgress);
  }
}

// Because SceneLoading is excluded, an entity flagged during its load matches only when the load
// callback removes that component.
UnloadSceneSystem::UnloadSceneSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(
          GameMatcher::AllOf(GameMatcher::Scene, GameMatcher::UnloadScene).NoneOf(GameMatcher::SceneLoading))),
      sceneService(GameServices::Scene()) {}

bool UnloadSceneSystem::Filter(GameEntity& entity) { return entity.isSceneLoaded(); }

void UnloadSceneSystem::Execute(const GameEntities& entities) {
  for (GameEntity& entity : entities) {
    const GameEntityRef scene = entity;
    const auto onUnloaded = [scene] {
      if (scene) scene->SetSceneUnloaded(true);
    };
    const auto onProgress = [scene](float progression) {
      if (scene) scene->ReplaceSceneUnloading(progression);
    };
    sceneService.UnloadScene(entity.scene().name, onUnloaded, onProgress);
  }
}

SceneSystems::SceneSystems(Contexts& contexts) {
  Add<LoadSceneSystem>(contexts);
  Add<UnloadSceneSystem>(contexts);
}
