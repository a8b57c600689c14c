// The bars that hang over the units of a run.
#pragma once

#include "dungeon/context_ui/context_ui_object.h"

class Image;

class HealthBarContextUIObject : public ContextUIObject, public IHealthListener {
 public:
  static void Describe(Description<HealthBarContextUIObject>& d);

  void OnShow() override;
  void OnHide() override;
  void OnHealth(GameEntity& entity, double current, double max) override;

 private:
  Ref<SceneObject> healthContainer;
  Ref<Image> healthBar;
  // Shows the bar only while the unit is hurt and alive.
  bool disableOnMaxHealth = true;
};

// The drone's shots left, or how far its reload has come.
class MagazineContextUIObject : public ContextUIObject, public IMagazineListener, public IMagazineTimerListener {
 public:
  static void Describe(Description<MagazineContextUIObject>& d);

  void OnShow() override;
  void OnHide() override;
  void OnMagazine(GameEntity&, int) override { UpdateContent(); }
  void OnMagazineTimer(GameEntity&, float) override { UpdateContent(); }

 private:
  void UpdateContent();

  Ref<SceneObject> attackingContainer;
  Ref<SceneObject> reloadContainer;
  Ref<Image> magazineBar;
  Ref<Image> reloadBar;
};
