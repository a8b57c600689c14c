/*
 * Shows a booster pod and turns the hero's touch into its activation. Show sets the sorting order
 * and sprite, and from then on entity events drive the view through the listeners. The trigger
 * only sets the entity's flag; the opening animation follows from OnActivate, so it also plays
 * when something else activates the pod.
 */
#include "dungeon/boosters/booster_pod_view_controller.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "host/animation/animator.h"
#include "host/draw/sprite_renderer.h"
#include "ui/kit/sprite_loader.h"

void BoosterPodViewController::Describe(Description<BoosterPodViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("animator", &BoosterPodViewController::animator);
  d.Field("collider", &BoosterPodViewController::collider);
  d.Field("outerCollider", &BoosterPodViewController::outerCollider);
  d.Field("sortingGroup", &BoosterPodViewController::sortingGroup);
  d.Field("boosterSprite", &BoosterPodViewController::boosterSprite);
}

void BoosterPodViewController::Show() {
  GameElementViewController::Show();
  sortingGroup->SetSortingOrder(
      DungeonExtensions::SortingOrderAt(Object().Position().y + Constants::Dungeon::HERO_SPAWN_OFFSET));
  boosterSprite->sprite =
      SpriteLoader::GetSprite(ConfigManager::GetConfig(gameEntity->boosterPod().boosterId)->info().image);
}

void BoosterPodViewController::Hide() {
  // Returns the animator to the closed pose, so a view that is shown again doesn't start from the
  // opened one.
  animator->Play("IdleClosed");
  GameElementViewController::Hide();
}

void BoosterPodViewController::RegisterListeners(GameEntity& entity) {
  GameElementViewController::RegisterListeners(entity);
  entity.AddLandingListener(this);
  entity.AddLandedListener(this);
  entity.AddActivateListener(this);
}

void BoosterPodViewController::DeregisterListeners(GameEntity& entity) {
  GameElementViewController::DeregisterListeners(entity);
  entity.RemoveLandingListener(this);
  entity.RemoveLandedListener(this);
  entity.RemoveActivateListener(this);
}

void BoosterPodViewController::OnLanding(GameEntity&) {
  animator->Play("Spawn");
  // Off until OnLanded, so the hero can't open a pod that is still in the air.
  EnableColliders(false);
}

void BoosterPodViewController::OnLanded(GameEntity&) { EnableColliders(true); }

void BoosterPodViewController::OnActivate(GameEntity&) { animator->Play("Open"); }

void BoosterPodViewController::OnTriggerEnter(Collider& other) {
  // An activated pod ignores further contacts, so a hero touching it again doesn't set the flag
  // twice.
  if (!gameEntity || gameEntity->isActivate()) return;

  const GameEntityPtr visitor = InputExtensions::GetLinkedEntity(other);
  // Colliders without a linked entity, and entities other than the hero, leave the pod closed.
  if (visitor && visitor->isHero()) gameEntity->SetActivate(true);
}

void BoosterPodViewController::EnableColliders(bool enabled) {
  collider->SetEnabled(enabled);
  outerCollider->SetEnabled(enabled);
}
