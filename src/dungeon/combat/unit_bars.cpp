/*
 * Shows health and magazine as fill amounts between empty and full. Each bar registers with its
 * unit when shown and draws the present state at once, because a listener hears only of later
 * changes, and it unregisters when hidden. The magazine's bar reads everything from the unit again
 * on each notice, whichever of the two components changed.
 */
#include "dungeon/combat/unit_bars.h"

#include "dungeon/combat/attack_systems.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "host/widgets/image.h"

namespace {

// An endless reload has an infinite whole and an infinite timer, whose difference is NaN; it gives
// an empty bar instead, as does a whole of 0.
float Share(double part, double whole) {
  return whole > 0 && std::isfinite(whole) ? static_cast<float>(part / whole) : 0;
}

}  // namespace

void HealthBarContextUIObject::Describe(Description<HealthBarContextUIObject>& d) {
  d.Base<SceneComponent>();
  d.Field("healthContainer", &HealthBarContextUIObject::healthContainer);
  d.Field("healthBar", &HealthBarContextUIObject::healthBar);
  d.Field("disableOnMaxHealth", &HealthBarContextUIObject::disableOnMaxHealth);
}

void HealthBarContextUIObject::OnShow() {
  gameEntity->AddHealthListener(this);
  // OnHealth touches the container only when disableOnMaxHealth is set, so without this line an
  // inactive one would stay hidden.
  healthContainer->SetActive(true);
  OnHealth(*gameEntity, gameEntity->health().current, gameEntity->health().max);
}

void HealthBarContextUIObject::OnHide() {
  if (gameEntity) gameEntity->RemoveHealthListener(this);
}

void HealthBarContextUIObject::OnHealth(GameEntity&, double current, double max) {
  healthBar->SetFillAmount(Share(current, max));
  // At 10 of 10 and at 0 the bar is hidden, at 4 of 10 it shows.
  if (disableOnMaxHealth) healthContainer->SetActive(current > 0 && current < max);
}

void MagazineContextUIObject::Describe(Description<MagazineContextUIObject>& d) {
  d.Base<SceneComponent>();
  d.Field("attackingContainer", &MagazineContextUIObject::attackingContainer);
  d.Field("reloadContainer", &MagazineContextUIObject::reloadContainer);
  d.Field("magazineBar", &MagazineContextUIObject::magazineBar);
  d.Field("reloadBar", &MagazineContextUIObject::reloadBar);
}

void MagazineContextUIObject::OnShow() {
  gameEntity->AddMagazineListener(this);
  gameEntity->AddMagazineTimerListener(this);
  UpdateContent();
}

void MagazineContextUIObject::OnHide() {
  if (!gameEntity) return;
  gameEntity->RemoveMagazineListener(this);
  gameEntity->RemoveMagazineTimerListener(this);
}

void MagazineContextUIObject::UpdateContent() {
  const GameEntity& unit = *gameEntity;
  const bool isReloading = AttackingSystem::IsReloading(unit);
  reloadContainer->SetActive(isReloading);
  attackingContainer->SetActive(!isReloading);

  if (isReloading) {
    const float seconds = AttackingSystem::ReloadSeconds(unit);
    // The timer counts down, so the share is what has passed: 0.5 seconds left of 2 gives 0.75.
    const float reloaded = Share(seconds - unit.magazineTimer().value, seconds);
    magazineBar->SetFillAmount(reloaded);
    reloadBar->SetFillAmount(reloaded);
  } else {
    magazineBar->SetFillAmount(
        Share(unit.magazine().value, UnitStatExtensions::StatOf(unit, StatTypes::MAGAZINE_CAPACITY)));
    reloadBar->SetFillAmount(0);
  }
}
