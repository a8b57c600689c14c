/*
 * Close hides the progress bar and starts Hide, which fades the canvas group out and then switches
 * the whole object off.
 */
#include "ui/kit/splash_screen_view_model.h"

#include "host/time.h"
#include "host/widgets/canvas.h"

void SplashScreenViewModel::Describe(Description<SplashScreenViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("canvasGroup", &SplashScreenViewModel::canvasGroup);
  d.Field("bar", &SplashScreenViewModel::bar);
  d.Property("Current", &SplashScreenViewModel::current);
  d.Property("Max", &SplashScreenViewModel::max);
}

void SplashScreenViewModel::Close() {
  bar->SetActive(false);
  canvasGroup->alpha = 1;
  StartRoutine(Hide());
}

Routine SplashScreenViewModel::Hide() {
  constexpr float kFadeSeconds = 0.5f;

  // The first frames of the game are slow, and would swallow the fade.
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  for (float elapsed = 0; elapsed < kFadeSeconds;) {
    // Falls evenly with time: after 0.25 seconds it is 1 - 0.25 / 0.5 = 0.5.
    canvasGroup->alpha = 1 - elapsed / kFadeSeconds;
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  // The loop ends without writing an alpha of 0, so this removes what is left.
  Object().SetActive(false);
}
