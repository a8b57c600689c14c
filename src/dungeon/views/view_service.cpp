/*
 * Binds entities to pooled scene objects and releases them again. ViewSystem passes each entity
 * that has gained a Prefab and has no view to AddView, which fetches an object by its path, links
 * it, registers its listeners and shows it. ReturnView takes the same bonds apart and gives the
 * object back to the pool.
 */
#include "dungeon/views/view_service.h"

#include "core/game_services.h"
#include "core/scenes/scene_service.h"
#include "dungeon/views/game_element_view_controller.h"
#include "framework/utils/scene_object_pool.h"

void ViewServiceWithPool::OnInit() {
  pool = &SceneObjectPool::Instance();
  Status = ServiceStatus::INITIALIZED;
}

void ViewServiceWithPool::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void ViewServiceWithPool::AddView(GameEntity& entity, GameContext& context) {
  const Ref<SceneObject> object = Require(pool).GetObject(entity.prefab().path);
  if (!object) return;

  // A pooled object may still carry the placement of its last use, and an entity without a
  // position or rotation would not overwrite it.
  object->SetPosition({});
  object->SetLocalAngles({});
  ViewController& controller = object->GetOrAddComponent<ViewController>();
  entity.AddView(controller);
  controller.Link(entity, context);
  for (IEventListener* listener : object->GetComponents<IEventListener>()) listener->RegisterListeners(entity);
  InitializeEntityBehaviours(*object);
  // Comes after Link, since GameElementViewController shows nothing for an object without a linked
  // entity.
  controller.Show();
}

void ViewServiceWithPool::ReturnView(GameEntity& entity) {
  // Fetched first, because RemoveView below takes away the way to the object.
  SceneObject& object = entity.view().controller->Object();
  for (IEventListener* listener : object.GetComponents<IEventListener>()) listener->DeregisterListeners(entity);
  EntityLink::Unlink(object);
  entity.RemoveView();
  Require(pool).PoolObject(object);
}

void ViewServiceWithPool::InitializeEntityBehaviours(SceneObject& object) {
  BindEntityBehaviours(Contexts::sharedInstance().game, object);
}

ViewSystem::ViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Prefab)), gameContext(contexts.game) {}

// An entity that already has a view keeps it, even when its Prefab is replaced.
bool ViewSystem::Filter(GameEntity& entity) { return entity.hasPrefab() && !entity.hasView(); }

void ViewSystem::Execute(const GameEntities& entities) {
  IViewService& views = GameServices::View();
  for (GameEntity& entity : entities) views.AddView(entity, gameContext);
}
