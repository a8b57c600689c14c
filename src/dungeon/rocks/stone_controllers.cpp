/*
 * Draws a stone's damage by picking the picture whose index equals the health lost.
 */
#include "dungeon/rocks/stone_controllers.h"

void StoneController::Describe(Description<StoneController>& d) {
  d.Base<SceneComponent>();
  d.Field("Health", &StoneController::health);
}

void StoneType1Controller::Describe(Description<StoneType1Controller>& d) {
  d.Base<StoneController>();
  d.Field("levels", &StoneType1Controller::levels);
}

void StoneType1Controller::TakeDamage(int damage) {
  StoneController::TakeDamage(damage);
  if (Health() <= 0) {
    Object().SetActive(false);
    return;
  }
  // At health 3 of 4 only levels[1] is active; levels[0] belongs to full health.
  for (int level = 0; level < std::ssize(levels); ++level)
    levels[level]->Object().SetActive(level == kFullHealth - Health());
}
