// Loads and unloads named scenes beside those already open, without holding up the frame.
#pragma once

#include <functional>
#include <string>

#include "ecs/fwd.h"
#include "framework/services/service.h"

class ILifecycleService;
class SceneObject;

// A scene component that wants a game entity of its own when its object is taken into use.
class IEntityBehaviour {
 public:
  virtual void Initialize(GameEntity& entity) = 0;

 protected:
  ~IEntityBehaviour() = default;
};

// Gives each object that has entity behaviours, at or below this one, one new entity for all of them.
void BindEntityBehaviours(GameContext& context, SceneObject& object);

class ISceneService : public virtual IService {
 public:
  using Progression = std::function<void(float)>;

  // With the name of a scene that is missing or malformed, and what is wrong with it, naming the file.
  // Its `onLoaded` is never called. Without a handler the fault is logged as an error.
  Event<const std::string&, const std::string&> OnLoadFailed;

  // Every callback may be absent. Progress, from 0 to 1, is reported once a frame until the end.
  virtual void LoadScene(const std::string& sceneName, Callback onLoaded, Progression progression) = 0;
  virtual void UnloadScene(const std::string& sceneName, Callback onUnloaded, Progression progression) = 0;
};

class SceneService : public AbstractService, public ISceneService {
 public:
  void OnInit() override;
  void OnDestroy() override;

  void LoadScene(const std::string& sceneName, Callback onLoaded, Progression progression) override;
  void UnloadScene(const std::string& sceneName, Callback onUnloaded, Progression progression) override;

  void InitializeScene(const std::string& sceneName);
  void InitializeSceneObject(SceneObject& object);

 private:
  Routine Load(std::string sceneName, Callback onLoaded, Progression progression);

  GameContext* gameContext = nullptr;
  ILifecycleService* lifecycle = nullptr;
};
