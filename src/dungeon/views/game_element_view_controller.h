// The base of every entity's view: it follows the entity's position, scale and rotation, and goes
// back to the pool when the entity is flagged destroyed. A subclass calls the base of what it overrides.
#pragma once

#include "ecs/entity_link.h"
#include "ecs/game.h"

// A component on a view's object that listens to the view's entity for as long as they are bound.
class IEventListener {
 public:
  virtual void RegisterListeners(GameEntity& entity) = 0;
  virtual void DeregisterListeners(GameEntity& entity) = 0;

 protected:
  ~IEventListener() = default;
};

class GameElementViewController : public ViewController,
                                  public IEventListener,
                                  public IPositionListener,
                                  public IScaleListener,
                                  public IRotationListener,
                                  public IGameDestroyedListener,
                                  public IDestroyViewListener {
 public:
  void Show() override;
  virtual void Hide();

  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;

  void OnPosition(GameEntity& entity, Vector3 value) override;
  void OnScale(GameEntity& entity, Vector3 value) final;
  void OnRotation(GameEntity& entity, Vector3 value) final;
  void OnDestroyed(GameEntity& entity) override;
  void OnDestroyView(GameEntity& entity) override;

 protected:
  // Set at the end of the base's RegisterListeners. Null once the entity is gone.
  GameEntityRef gameEntity;
};
