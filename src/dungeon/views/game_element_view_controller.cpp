/*
 * Makes a scene object mirror the transform of the entity it is bound to. RegisterListeners
 * subscribes to the changes, and both destroy events end in Hide, which hands the view to the view
 * service. The service then calls DeregisterListeners and unlinks the object before pooling it.
 */
#include "dungeon/views/game_element_view_controller.h"

#include "core/game_services.h"
#include "dungeon/views/view_service.h"

void GameElementViewController::Show() {
  // An object that is not linked to an entity stays as it is.
  const Ref<EntityLink> link = EntityLink::Of(Object());
  if (link && link->GetEntity()) ViewController::Show();
}

void GameElementViewController::Hide() { GameServices::View().ReturnView(*gameEntity); }

void GameElementViewController::RegisterListeners(GameEntity& entity) {
  entity.AddPositionListener(this);
  entity.AddScaleListener(this);
  entity.AddRotationListener(this);
  entity.AddGameDestroyedListener(this);
  entity.AddDestroyViewListener(this);

  // Listeners hear only of later changes, so values the entity already has are applied by hand.
  // gameEntity is not yet set for this binding during these calls, so an override of OnPosition
  // must use its parameter.
  if (entity.hasPosition()) OnPosition(entity, entity.position().value);
  if (entity.hasScale()) OnScale(entity, entity.scale().value);
  if (entity.hasRotation()) OnRotation(entity, entity.rotation().value);
  gameEntity = entity;
}

// Has to mirror RegisterListeners: a listener left behind would keep moving a pooled object.
void GameElementViewController::DeregisterListeners(GameEntity& entity) {
  entity.RemovePositionListener(this);
  entity.RemoveScaleListener(this);
  entity.RemoveRotationListener(this);
  entity.RemoveGameDestroyedListener(this);
  entity.RemoveDestroyViewListener(this);
}

void GameElementViewController::OnPosition(GameEntity&, Vector3 value) { Object().SetLocalPosition(value); }

void GameElementViewController::OnScale(GameEntity&, Vector3 value) { Object().SetLocalScale(value); }

void GameElementViewController::OnRotation(GameEntity&, Vector3 value) { Object().SetLocalAngles(value); }

void GameElementViewController::OnDestroyed(GameEntity&) { Hide(); }

void GameElementViewController::OnDestroyView(GameEntity&) {
  Hide();
  // Cleared last, because Hide needs the reference.
  gameEntity = nullptr;
}
