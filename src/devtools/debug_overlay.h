// A small panel over the game with the frame rate, the time of a frame and how much the scene and
// the entity contexts hold. The console's first command hides the console and shows it.
#pragma once

#include "host/scene/scene_object.h"

class Label;
struct ConsoleTypeDeclarations;

class DebugOverlay : public SceneComponent {
 public:
  static void Describe(Description<DebugOverlay>& d);

  // Hides or shows the console, then shows the panel, or hides it when it is up.
  static void Open();
  static ConsoleTypeDeclarations Declarations();
  void Close();

  Ref<Label> text;
  // Seconds between refreshes of the figures.
  float refreshInterval = 0.5f;

 private:
  void OnFrame() override;

  float elapsed = 0;
  int frames = 0;
  float slowestFrame = 0;
};
