// Stones that keep their own health in the scene, with no entity behind them. No template has one.
#pragma once

#include <vector>

#include "host/draw/sprite_renderer.h"
#include "host/scene/scene_object.h"

class StoneController : public SceneComponent {
 public:
  static constexpr int kFullHealth = 4;

  static void Describe(Description<StoneController>& d);

  virtual void TakeDamage(int damage) { health -= damage; }
  int Health() const { return health; }

 private:
  int health = kFullHealth;
};

// Shows one picture for each point of damage, and disappears at the last.
class StoneType1Controller : public StoneController {
 public:
  static void Describe(Description<StoneType1Controller>& d);

  void TakeDamage(int damage) override;

 private:
  std::vector<Ref<SpriteRenderer>> levels;
};

class StoneType2Controller : public StoneController {};
class StoneType3Controller : public StoneController {};
