// The one background that lies beneath a popup and takes the clicks that miss it.
#pragma once

#include "base/event.h"
#include "host/scene/scene_object.h"

class Button;

class UIPopupBackground : public SceneComponent {
 public:
  static void Describe(Description<UIPopupBackground>& d);

  // The callback may be absent, and runs at most once.
  virtual void Show(Callback onClicked);
  virtual void Hide();

 protected:
  Callback onBackgroundClicked;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnClicked();

  Ref<Button> button;
};

// Fades its object's CanvasGroup in and out, in real time.
class UIDarkPopupBackground : public UIPopupBackground {
 public:
  static void Describe(Description<UIDarkPopupBackground>& d);

  void Show(Callback onClicked) override;
  void Hide() override;

 private:
  Routine Fade(float target, Callback onComplete);

  float fadeSpeed = 5;
  RoutineHandle fading;
};
