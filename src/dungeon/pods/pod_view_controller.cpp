/*
 * Turns the flags of a pod entity into animations and colliders, and the hero's contacts with the
 * pod into a take-off. Landing opens the door, Landed raises the walls and TakeOff shuts the door
 * for a while. The trigger callbacks set TakeOff on the entity, which comes back here through the
 * listener and also starts PodTakeOffSystem.
 */
#include "dungeon/pods/pod_view_controller.h"

#include "core/constants.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "host/animation/animator.h"
#include "host/time.h"
#include "ui/kit/screen_utilities.h"

namespace {

// Must be the last index of colliders, because OnLanded switches on all but the last.
constexpr size_t kDoor = 3;
constexpr float kBoardingSeconds = 1;
constexpr float kSolidSecondsAfterTakeOff = 1.5f;

GameContext& Game() { return Contexts::sharedInstance().game; }

bool IsHero(const Collider& collider) {
  // A collider that is linked to no entity counts as not the hero.
  const GameEntityPtr entity = InputExtensions::GetLinkedEntity(collider);
  return entity && entity->isHero();
}

}  // namespace

void PodViewController::Describe(Description<PodViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("animator", &PodViewController::animator);
  d.Field("sortingOrderController", &PodViewController::sortingOrderController);
  d.Field("colliders", &PodViewController::colliders);
}

void PodViewController::Show() {
  // A view can be shown again for another pod, so boarding time and colliders from the last one
  // are reset.
  timer = 0;
  SwitchCollidersOff();
  GameElementViewController::Show();

  // Sorted by the cabin, at the same offset where the landing system puts the hero, rather than by
  // the pod's own position.
  const float cabinHeight = Object().Position().y + Constants::Dungeon::HERO_SPAWN_OFFSET;
  sortingOrderController->InitSortingOrder();
  sortingOrderController->SetSortingOrder(DungeonExtensions::SortingOrderAt(cabinHeight));
}

void PodViewController::Hide() {
  GameElementViewController::Hide();
  sortingOrderController->ResetSortingOrder();
}

void PodViewController::RegisterListeners(GameEntity& entity) {
  GameElementViewController::RegisterListeners(entity);
  entity.AddLandedListener(this);
  entity.AddLandingListener(this);
  entity.AddTakeOffListener(this);
}

void PodViewController::DeregisterListeners(GameEntity& entity) {
  // Has to mirror RegisterListeners, or the entity would go on notifying a view that no longer
  // shows it.
  GameElementViewController::DeregisterListeners(entity);
  entity.RemoveLandedListener(this);
  entity.RemoveLandingListener(this);
  entity.RemoveTakeOffListener(this);
}

void PodViewController::OnLanding(GameEntity&) {
  animator->Play("PodLand");
  colliders.at(kDoor)->Object().SetActive(false);
}

void PodViewController::OnLanded(GameEntity&) {
  // Written as index + 1 because size() - 1 would wrap around on an empty list. With four
  // colliders it switches on 0, 1 and 2 and leaves the doorway open.
  for (size_t index = 0; index + 1 < colliders.size(); ++index) colliders[index]->Object().SetActive(true);
}

void PodViewController::OnTakeOff(GameEntity&) {
  animator->Play("PodTakeOff");
  colliders.at(kDoor)->Object().SetActive(true);

  // By then this view may be showing another pod.
  DungeonExtensions::DelayedCallInRun(Game(), kSolidSecondsAfterTakeOff, [view = Ref(this), pod = gameEntity] {
    if (view && pod && view->gameEntity.Is(*pod)) view->SwitchCollidersOff();
  });
}

void PodViewController::OnTriggerStay(Collider& other) {
  // The check for TakeOff keeps a hero who stays inside from asking again.
  if (!gameEntity || gameEntity->isTakeOff() || !Game().hasDungeon()) return;
  if (!Game().dungeonStats().data.isRescuePodTrigerred || !IsHero(other)) return;

  // Leaving does not reset the time: 0.6 seconds, a walk outside and another 0.5 seconds are
  // enough to board.
  timer += Time::FixedDelta();
  if (timer <= kBoardingSeconds) return;

  timer = 0;
  gameEntity->SetTakeOff(true);
  Game().dungeonEntity()->SetPlayableDungeon(false);
}

void PodViewController::OnTriggerExit(Collider& other) {
  if (!gameEntity || !Game().hasDungeon() || !IsHero(other)) return;
  // Once the first pod has left, walking out of a pod no longer starts it, so the hero may step
  // out of the rescue pod again.
  if (!Game().dungeonStats().data.isPodLeftBefore) gameEntity->SetTakeOff(true);
}

void PodViewController::SwitchCollidersOff() {
  for (const Ref<Collider>& collider : colliders) collider->Object().SetActive(false);
}
