/*
 * Carries damage into health and ends entities whose time is up. A hit entity is applied once and
 * destroyed in the same pass, leaving a changed health, a Damaged mark that names its source and,
 * depending on the target, a number and a sound. Timed entities are only marked Destroyed here.
 * The clamped path reads a component on the hurt entity itself instead of a separate hit.
 */
#include "dungeon/combat/damage_systems.h"

#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/game_services.h"
#include "ecs/game.h"
#include "framework/utils/number_extensions.h"
#include "host/random.h"
#include "host/time.h"

namespace {

// Keeps numbers that come together from hiding each other.
constexpr float kNumberScatter = 0.15f;
constexpr Vector3 kEffectScale{2, 2, 2};

}  // namespace

DamageSystem::DamageSystem(Contexts& contexts) : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Hit)) {}

bool DamageSystem::Filter(GameEntity& entity) { return entity.hasHit(); }

void DamageSystem::Execute(const GameEntities& hits) {
  for (GameEntity& hit : hits) {
    Apply(hit);
    hit.Destroy();
  }
}

void DamageSystem::Apply(const GameEntity& hitEntity) {
  const HitComponent& hit = hitEntity.hit();
  GameEntity& target = *hit.targetEntity;
  // Several hits can reach one target in a step. At 5 health, hits of 8 and 3 leave it at -3: the
  // second ends here, with no number, mark or sound.
  if (!target.hasHealth() || target.health().current <= 0) return;

  target.ReplaceHealth(target.health().current - hit.damage, target.health().max);
  if (!target.isRock()) {
    ShowDamage(target.position().value + ToVector3(Random::InsideUnitCircle() * kNumberScatter), hit.damage,
               target.isHero());
  }
  // The first hit keeps the credit: while the mark is there, later hits do not overwrite its
  // source and chain.
  if (!target.hasDamaged()) target.AddDamaged(hit.byUid, hit.chain);

  if (target.isEnemy()) {
    GameServices::EffectHandler().PlayAudio(Constants::Effects::ENEMY_DAMAGE_TAKE);
  } else if (target.isHero()) {
    GameServices::EffectHandler().PlayAudio(Constants::Effects::HERO_DAMAGE_TAKE);
  }
}

void DamageSystem::ShowDamage(Vector3 worldPosition, double damage, bool isPlayer) {
  DamageVFXData number(Constants::PREFAB::DAMAGE_VFX, worldPosition, kEffectScale);
  number.damageData = {damage, isPlayer};
  GameServices::VFX().Play(number);
}

DestroyTimerSystem::DestroyTimerSystem(Contexts& contexts)
    : timedEntities(contexts.game.GetGroup(GameMatcher::DestroyTimer)) {}

void DestroyTimerSystem::Execute() {
  for (GameEntity& entity : timedEntities.Snapshot()) {
    const float timer = entity.destroyTimer().timer + Time::FixedDelta();
    const float duration = entity.destroyTimer().duration;
    entity.ReplaceDestroyTimer(timer, duration);
    // The timer counts up, so a duration of 0 ends in the first step.
    if (timer < duration) continue;

    entity.SetDestroyed(true);
    if (!entity.hasBoosterPod()) continue;

    GameServices::EffectHandler().PlayAudio(Constants::Effects::BOOSTER_POD_DISAPPEAR);
    GameServices::VFX().Play(VFXData(Constants::PREFAB::BOOSTER_EXPLODE_VFX, entity.position().value, kEffectScale));
  }
}

ApplyDamageSystem::ApplyDamageSystem(Contexts& contexts) : gameContext(contexts.game), metaContext(contexts.meta) {}

void ApplyDamageSystem::Initialize() {
  // Created here and not in the constructor, because TypeMatcher is pure virtual and the derived
  // class does not exist yet while the base is being built.
  damagedEntityCollector = gameContext.CreateCollector(
      GameMatcher::AllOf(TypeMatcher(), GameMatcher::Health, GameMatcher::ApplyDamage).NoneOf(GameMatcher::Destroyed));
}

void ApplyDamageSystem::Execute() {
  for (GameEntity& entity : damagedEntityCollector.Snapshot()) {
    const double damage = entity.applyDamage().value;
    const double max = entity.health().max;
    entity.ReplaceHealth(NumberExtensions::Clamp(entity.health().current - damage, 0, max), max);
    entity.RemoveApplyDamage();
    // Gets the full damage, not the health lost: 10 damage at 4 health leaves 0 and passes 10.
    OnHit(entity, damage);
  }
  // The entities just handled no longer have the component that the loop reads, so they must not
  // come round again in the next step.
  damagedEntityCollector.Clear();
}

void ApplyDamageSystem::TearDown() { damagedEntityCollector.Deactivate(); }
