/*
 * Drives the enemy's physics body and its looks from the entity. In each step the entity's push or
 * walking direction becomes the body's velocity, and the body's position is written back to the
 * entity, where the systems read it. Listener calls handle what changes now and then: the walk
 * animation, the facing and the reaction to a hit. The container's scale is shared, with x for the
 * facing and y for the squash, so each writer keeps the other's part.
 */
#include "dungeon/enemies/enemy_view_controller.h"

#include "core/constants.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "host/animation/animator.h"
#include "host/draw/sprite_renderer.h"
#include "host/physics/physics.h"
#include "host/time.h"

namespace {

constexpr float kSquashedHeight = 0.85f;
constexpr float kSquashSeconds = 0.05f;

// A push overrides walking completely. Its force fades with the square of the time left: at half
// of the full duration a quarter of the force remains. The cap at 1 keeps a longer push from
// exceeding its force.
Vector2 VelocityOf(const GameEntity& enemy) {
  if (enemy.hasUnitPushing()) {
    const UnitPushingComponent& push = enemy.unitPushing();
    const float left = push.duration / Constants::Dungeon::ENEMY_PUSH_DURATION;
    return Vector2(push.direction) * push.force * std::min(1.0f, left * left);
  }
  if (!enemy.isUnitMoving()) return {};
  return enemy.unitDirection().vector *
         static_cast<float>(UnitStatExtensions::StatOf(enemy, StatTypes::MOVEMENT_SPEED));
}

}  // namespace

void EnemyViewController::Describe(Description<EnemyViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("rigidbody", &EnemyViewController::rigidbody);
  d.Field("container", &EnemyViewController::container);
  d.Field("anim", &EnemyViewController::anim);
  d.Field("sortingGroup", &EnemyViewController::sortingGroup);
  d.Field("flashSpeed", &EnemyViewController::flashSpeed);
  d.Field("movingBool", &EnemyViewController::movingBool);
}

void EnemyViewController::OnCreate() {
  // Inactive children are included because the list is built just once, so a part that is switched
  // on later flashes too.
  for (SpriteRenderer* renderer : Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
    if (renderer->alphaIsFlash) flashRenderers.emplace_back(renderer);
  }
}

void EnemyViewController::Show() {
  GameElementViewController::Show();
  // Clears what an earlier showing may have left. The tweens go first, since a running squash
  // would overwrite the height set after it.
  Tweens::KillAll(Object());
  squash.Kill();
  SetHeight(1);
  hit = false;
  SetFlashAlpha(0);
  // Called by hand to bring the animator in line with the entity's present state, without waiting
  // for a change.
  OnUnitMoving(*gameEntity);
}

void EnemyViewController::RegisterListeners(GameEntity& entity) {
  GameElementViewController::RegisterListeners(entity);
  entity.AddUnitMovingListener(this);
  entity.AddUnitMovingRemovedListener(this);
  entity.AddUnitDirectionListener(this);
  entity.AddDamagedListener(this);
}

void EnemyViewController::DeregisterListeners(GameEntity& entity) {
  GameElementViewController::DeregisterListeners(entity);
  entity.RemoveUnitMovingListener(this);
  entity.RemoveUnitMovingRemovedListener(this);
  entity.RemoveUnitDirectionListener(this);
  entity.RemoveDamagedListener(this);
}

// Reads the flag from the entity, so the same code serves both its setting and its removal.
void EnemyViewController::OnUnitMoving(GameEntity& entity) { anim->SetBool(movingBool, entity.isUnitMoving()); }

void EnemyViewController::OnUnitDirection(GameEntity&, Vector2 vector) {
  // A purely vertical direction keeps the present facing.
  if (vector.x != 0) container->SetLocalScale({vector.x > 0 ? 1 : -1, container->LocalScale().y, 1});
}

void EnemyViewController::OnDamaged(GameEntity&, const std::string&, int) {
  Flash();
  // A new hit replaces a running squash, so two tweens never fight over the height. The second,
  // reversed loop brings it back from 0.85 to 1.
  squash.Kill();
  squash = Tweens::Between(*this, 1.0f, kSquashedHeight, kSquashSeconds, [this](float height) {
             SetHeight(height);
           }).SetLoops(2, LoopType::Yoyo);
}

void EnemyViewController::Flash() {
  hit = true;
  SetFlashAlpha(1);
}

void EnemyViewController::OnStep() {
  if (!gameEntity) return;

  rigidbody->SetVelocity(VelocityOf(*gameEntity));
  const Vector3 position = Object().Position();
  sortingGroup->SetSortingOrder(DungeonExtensions::SortingOrderAt(position.y));
  // In place: a replace would come back to this view and teleport the body.
  gameEntity->position().value = position;

  if (!hit) return;
  // With a flash speed of 2, a full flash is gone after half a second.
  SetFlashAlpha(std::max(0.0f, currentFlashAlpha - Time::FixedDelta() * flashSpeed));
  hit = currentFlashAlpha > 0;
}

void EnemyViewController::SetFlashAlpha(float alpha) {
  currentFlashAlpha = alpha;
  for (const Ref<SpriteRenderer>& renderer : flashRenderers) renderer->color.a = alpha;
}

void EnemyViewController::SetHeight(float scale) { container->SetLocalScale({container->LocalScale().x, scale, 1}); }
