// Gives the Button beside it its feel: it shrinks under the finger, springs back and makes a sound.
// In the player's first session it also reports each tap.
#pragma once

#include <string>

#include "base/easing.h"
#include "host/scene/scene_object.h"
#include "host/widgets/pointer.h"

class UIButton : public SceneComponent, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static void Describe(Description<UIButton>& d);

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void OnCreate() override;
  void OnEnable() override { target->SetLocalScale({1, 1, 1}); }
  Routine Scale(Vector3 from, Vector3 to, float duration, Easing::EaseType easing);
  std::string ClickName() const;

  Ref<SceneObject> target;
  Vector3 downScale{0.9f, 0.9f, 1};
  float downTime = 0.05f;
  Easing::EaseType downEasing = Easing::EaseType::Lerp;
  float upTime = 0.8f;
  Easing::EaseType upEasing = Easing::EaseType::ElasticOut;
  std::string effectType = "Sounds/UI/UI-Tap";
  bool isDown = false;
  RoutineHandle scaling;
};
