// Ties a scene object to the entity it shows, so that what a touch or a collision finds in the scene
// leads back to the model.
#pragma once

#include "ecs/fwd.h"
#include "host/scene/scene_object.h"

class EntityLink : public SceneComponent {
 public:
  // The entity is retained while it is linked. Throws when the object is linked already.
  static EntityLink& Link(SceneObject& object, Entity& entity);
  // Does nothing to an object that is not linked.
  static void Unlink(SceneObject& object);

  // The link in force on the object, or null.
  static Ref<EntityLink> Of(const SceneObject& object);
  // The same, or failing that the one on its nearest linked ancestor.
  static Ref<EntityLink> InParents(const SceneObject& object);

  // Null once the entity is destroyed, and for an entity of another context.
  template <class T = GameEntity>
  EntityPtr<T> GetEntity() const {
    return dynamic_cast<T*>(entity.Get());
  }

 private:
  EntityRef<Entity> entity;
  bool isLinked = false;
};

class IView {
 public:
  virtual void Link(Entity& entity, ContextCore& context) = 0;
  virtual void Show() = 0;

 protected:
  ~IView() = default;
};

// The base of the components that show an entity; the View component points at one.
class ViewController : public SceneComponent, public IView {
 public:
  void Link(Entity& entity, ContextCore& context) override;
  void Show() override;
};
