/*
 * Shows and hides a clickable background and hands a click to the callback given to the latest
 * Show. The dark variant keeps that contract but drives the alpha with one routine at a time, and
 * deactivates the object only when the fade out has ended.
 */
#include "framework/ui/popup_background.h"

#include "base/math.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/controls.h"

void UIPopupBackground::Describe(Description<UIPopupBackground>& d) {
  d.Base<SceneComponent>();
  d.Field("button", &UIPopupBackground::button);
}

void UIPopupBackground::Show(Callback onClicked) {
  onBackgroundClicked = std::move(onClicked);
  Object().SetActive(true);
}

void UIPopupBackground::Hide() {
  onBackgroundClicked = nullptr;
  Object().SetActive(false);
}

void UIPopupBackground::OnCreate() { button->clicked.Add(this, &UIPopupBackground::OnClicked); }

void UIPopupBackground::OnDestroy() {
  if (button) button->clicked.Remove(this, &UIPopupBackground::OnClicked);
}

// The callback is cleared before it runs, so it may itself call Show with a new one.
void UIPopupBackground::OnClicked() { CallIfSet(std::exchange(onBackgroundClicked, nullptr)); }

void UIDarkPopupBackground::Describe(Description<UIDarkPopupBackground>& d) {
  d.Base<UIPopupBackground>();
  d.Field("fadeSpeed", &UIDarkPopupBackground::fadeSpeed);
}

void UIDarkPopupBackground::Show(Callback onClicked) {
  // A fade out still running would deactivate the object that is about to be shown.
  fading.Stop();
  UIPopupBackground::Show(std::move(onClicked));
  fading = StartRoutine(Fade(1, {}));
}

void UIDarkPopupBackground::Hide() {
  // Clicks lose their effect at once, though the object stays active until the fade ends.
  onBackgroundClicked = nullptr;
  if (!Object().IsActive()) return;
  fading.Stop();
  fading = StartRoutine(Fade(0, [this] { Object().SetActive(false); }));
}

Routine UIDarkPopupBackground::Fade(float target, Callback onComplete) {
  const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
  const float direction = target < group->alpha ? -1 : 1;
  // Starts from the current alpha, so a reversed fade does not jump. The first pass has step 0 and
  // just waits a frame; at speed 5 and 0.02 s a frame, later steps are 0.1. The loop ends once the
  // rest is no larger than a step.
  for (float step = 0; step < std::abs(target - group->alpha); step = fadeSpeed * Time::UnscaledDelta()) {
    group->alpha = Clamp01(group->alpha + direction * step);
    co_await Wait::NextFrame();
  }
  group->alpha = target;
  CallIfSet(onComplete);
}
