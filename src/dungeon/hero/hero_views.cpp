/*
 * Shows the hero and moves its body. HeroViewController takes a model from the pool, drives the
 * rigid body by the entity's direction and speed, and writes the place reached back to the entity.
 * UnitView, on the model, listens to the same entity and turns direction, moving and mining into
 * animator settings. Both are registered as listeners, so whatever one of them adds at the start
 * it must remove at the end.
 */
#include "dungeon/hero/hero_views.h"

#include "dungeon/hero/hero_systems.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "framework/utils/scene_object_pool.h"
#include "host/animation/animator.h"
#include "host/draw/renderer.h"
#include "host/physics/physics.h"

namespace {

constexpr int kMiningLayer = 1;
// Compared with a squared length, so it stands for a length of 0.01.
constexpr float kShortestSquaredDirection = 0.0001f;

// Zero unless the hero is moving and has a direction; OnStep relies on this to bring the body to
// rest.
Vector2 WalkingDirection(const GameEntity& hero) {
  return hero.isUnitMoving() && hero.hasUnitDirection() ? hero.unitDirection().vector : Vector2{};
}

}  // namespace

void UnitView::Describe(Description<UnitView>& d) {
  d.Base<SceneComponent>();
  d.Field("container", &UnitView::container);
  d.Field("anim", &UnitView::anim);
  d.Field("movingBool", &UnitView::movingBool);
  d.Field("miningBool", &UnitView::miningBool);
}

void UnitView::Init(GameEntity& entity) {
  gameEntity = entity;
  entity.AddUnitDirectionListener(this);
  entity.AddUnitMovingListener(this);
  entity.AddUnitMovingRemovedListener(this);
  entity.AddMiningListener(this);
  entity.AddMiningRemovedListener(this);

  anim->SetBool(movingBool, false);
  OnMiningRemoved(entity);  // The last hero may have gone in the middle of a swing.
}

void UnitView::OnDestroyed(GameEntity& entity) {
  entity.RemoveUnitDirectionListener(this);
  entity.RemoveUnitMovingListener(this);
  entity.RemoveUnitMovingRemovedListener(this);
  entity.RemoveMiningListener(this);
  entity.RemoveMiningRemovedListener(this);
}

void UnitView::OnUnitDirection(GameEntity&, Vector2 vector) {
  // A purely vertical direction keeps the side faced before, read back from the scale: after a
  // walk to the left, (0, 1) leaves it at -1.
  const float facing = vector.x != 0 ? vector.x : container->LocalScale().x;
  container->SetLocalScale({facing < 0 ? -1 : 1, 1, 1});
}

void UnitView::OnUnitMoving(GameEntity& entity) { anim->SetBool(movingBool, entity.isUnitMoving()); }

void UnitView::OnUnitMovingRemoved(GameEntity& entity) { OnUnitMoving(entity); }

void UnitView::OnMining(GameEntity& entity, float timer, bool) {
  // The speed is worked out only when mining starts, not at each timer change.
  if (anim->GetBool(miningBool) != entity.hasMining()) {
    anim->SetBool(miningBool, entity.hasMining());
    const float cycle = HeroMineSystem::CycleSeconds(entity);
    // Fits one pass of the animation into one cycle: a length of 1.2 seconds and a cycle of 0.6
    // give a speed of 2. A cycle of zero leaves the speed alone.
    if (cycle > 0) anim->speed = anim->CurrentLength(kMiningLayer) / cycle;
  }
  // HeroMineSystem sets the timer to 0 when a cycle is over, so the state is played again here to
  // keep the picture in step with the hits.
  if (timer == 0 && Object().IsActive()) anim->Play(anim->CurrentState(kMiningLayer), kMiningLayer);
}

void UnitView::OnMiningRemoved(GameEntity&) {
  anim->SetBool(miningBool, false);
  // The speed belongs to the whole animator, so it has to go back to 1 or walking would keep the
  // pace of mining.
  anim->speed = 1;
}

void HeroViewController::Describe(Description<HeroViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("rigidbody", &HeroViewController::rigidbody);
  d.Field("directionGo", &HeroViewController::directionGo);
  d.Field("unitContainer", &HeroViewController::unitContainer);
  d.Field("indicator", &HeroViewController::indicator);
  d.Field("sortingGroup", &HeroViewController::sortingGroup);
}

void HeroViewController::RegisterListeners(GameEntity& entity) {
  GameElementViewController::RegisterListeners(entity);
  entity.AddUnitMovingListener(this);
  entity.AddUnitMovingRemovedListener(this);
  entity.AddUnitDirectionListener(this);

  UpdateUnitView();
  UpdateSortingOrder();
  directionGo->SetActive(false);
}

void HeroViewController::DeregisterListeners(GameEntity& entity) {
  GameElementViewController::DeregisterListeners(entity);
  entity.RemoveUnitMovingListener(this);
  entity.RemoveUnitMovingRemovedListener(this);
  entity.RemoveUnitDirectionListener(this);
}

void HeroViewController::OnUnitMoving(GameEntity& entity) { UpdateArrow(entity); }

void HeroViewController::OnUnitMovingRemoved(GameEntity&) { directionGo->SetActive(false); }

void HeroViewController::OnUnitDirection(GameEntity& entity, Vector2 vector) {
  UpdateArrow(entity);
  // Up is 0 degrees, right (1, 0) gives -90 and left (-1, 0) gives 90, so the arrow has to point
  // up when it is not turned.
  directionGo->SetLocalAngles({0, 0, glm::degrees(std::atan2(-vector.x, vector.y))});
}

void HeroViewController::OnStep() {
  if (!gameEntity || !gameEntity->isHero()) return;

  const double speed = UnitStatExtensions::StatOf(*gameEntity, StatTypes::MOVEMENT_SPEED);
  // The body leads and the entity follows: only a velocity is set here, and the position copied
  // below is wherever the object stands.
  rigidbody->SetVelocity(WalkingDirection(*gameEntity) * static_cast<float>(speed));
  if (gameEntity->isUnitMoving()) UpdateSortingOrder();

  // In place: a replace would come back to this view and teleport the body.
  gameEntity->position().value = Object().Position();
  // Keeps the camera's resting point at the hero's latest position for the time after it is gone.
  Contexts::sharedInstance().game.dungeonStats().data.podLandPos = Object().Position();
}

// gameEntity must be set before this is called, as Init receives it dereferenced. A model already
// in use goes back to the pool before another is taken.
void HeroViewController::UpdateUnitView() {
  SceneObjectPool& pool = SceneObjectPool::Instance();
  if (unitView) pool.PoolObject(unitView->Object());

  SceneObject& model = *pool.GetObject("Prefabs/Game/King");
  model.SetParent(unitContainer);
  model.SetLocalPosition({});
  model.SetLocalScale({1, 1, 1});
  model.SetActive(true);
  unitView = model.GetComponent<UnitView>();
  unitView->Init(*gameEntity);
}

void HeroViewController::UpdateSortingOrder() {
  sortingGroup->SetSortingOrder(DungeonExtensions::SortingOrderAt(Object().Position().y));
}

// Asks for the walking direction and not the stored one, so the arrow is hidden while the hero
// stands still, even though it keeps its direction.
void HeroViewController::UpdateArrow(const GameEntity& entity) {
  directionGo->SetActive(SquaredLength(WalkingDirection(entity)) > kShortestSquaredDirection);
}

void HitTrigger::Describe(Description<HitTrigger>& d) {
  d.Base<SceneComponent>();
  d.Field("unitView", &HitTrigger::unitView);
  d.Handler("Hit", &HitTrigger::Hit);
}
