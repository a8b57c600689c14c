// The screen that covers start-up: a progress bar, and a fade once the game is ready.
#pragma once

#include "framework/ui/view_model.h"

class CanvasGroup;

class SplashScreenViewModel : public ViewModelBase {
 public:
  static void Describe(Description<SplashScreenViewModel>& d);

  double Current() const { return current; }
  void SetCurrent(double value) { Announce("Current", current, value); }
  double Max() const { return max; }
  void SetMax(double value) { Announce("Max", max, value); }

  // Takes the bar away and starts `Hide`.
  void Close();
  Routine Hide();

 private:
  Ref<CanvasGroup> canvasGroup;
  Ref<SceneObject> bar;
  double current = 0;
  double max = 0;
};
