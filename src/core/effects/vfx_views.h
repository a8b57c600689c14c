// The components at the root of effect templates. VFXService shows them, and takes them back when
// they raise Completed.
#pragma once

#include "base/event.h"
#include "host/animation/tween.h"
#include "host/scene/scene_object.h"

class WorldText;
struct VFXData;

// Lasts as long as its object's clip, or failing that its particles. One that loops lasts until cancelled.
class VFXView : public SceneComponent {
 public:
  static void Describe(Description<VFXView>& d);

  virtual void Show(int effectId, const VFXData& data);
  void Cancel();
  int ID() const { return id; }

  Event<VFXView&> Completed;

 protected:
  int id = 0;

 private:
  void Begin(float duration);
  Routine WaitAndComplete(float duration);
  void Complete();

  float delay = 0;
  bool loop = false;
  RoutineHandle delayedStart;
  RoutineHandle waiting;
};

// A damage number that pops in, rises and fades. It takes a DamageVFXData.
class DamageTextVfxView : public VFXView {
 public:
  static void Describe(Description<DamageTextVfxView>& d);

  void Show(int effectId, const VFXData& data) override;

 private:
  void OnDisable() override { animation.Kill(); }

  Ref<WorldText> text;
  Tween animation;
};

// Marks an object as an effect; it does nothing itself.
class PlayVFX : public SceneComponent {};
