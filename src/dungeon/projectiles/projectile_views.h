// The views of projectiles: a figure above its shadow, with optional particles and trails.
#pragma once

#include <vector>

#include "dungeon/views/game_element_view_controller.h"
#include "host/draw/sprite.h"

class ParticleEmitter;
class SpriteRenderer;
class Trail;

class ProjectileViewBase : public GameElementViewController {
 public:
  static void Describe(Description<ProjectileViewBase>& d);

  // Clears what a pooled view has left from its last flight.
  void Show() override;

 protected:
  Ref<SceneObject> arrow;
  Ref<SceneObject> shadow;

 private:
  std::vector<Ref<ParticleEmitter>> particleSystems;
  std::vector<Ref<Trail>> trailRenderers;
};

// Points the figure and its shadow along the flight.
class ProjectileViewController : public ProjectileViewBase {
 public:
  static void Describe(Description<ProjectileViewController>& d);

  void Show() override;
  void OnPosition(GameEntity& entity, Vector3 value) override;

 private:
  std::vector<Ref<SpriteRenderer>> renderers;
  // The first is shown.
  std::vector<SpriteRef> sprites;
};

// An orbiting blade, as large as its orbit.
class ScytheViewController : public ProjectileViewBase {
 public:
  static void Describe(Description<ScytheViewController>& d) { d.Base<ProjectileViewBase>(); }

  void OnPosition(GameEntity& entity, Vector3 value) override;
};
