// Runs the game's logic: one tree of systems, built with the component, initialised before its first
// frame, and executed and cleaned up on every fixed step.
#pragma once

#include "ecs/runtime/system.h"
#include "host/scene/scene_object.h"

struct ConsoleTypeDeclarations;

class Game : public SceneComponent {
 public:
  static float Timescale();
  // Also divides the fixed step by a scale above 0. A negative or non-finite scale throws
  // std::invalid_argument.
  static void SetTimescale(float scale);
  static void SkipSimulation(bool val);
  static ConsoleTypeDeclarations ConsoleDeclarations();

  Feature& Systems() { return updateSystems; }

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnStep() override;
  void OnDestroy() override;
  // The tree itself is listed in app/system_tree.cpp.
  void CreateSystems();

  Feature updateSystems{"_Systems"};
  bool isInitialized = false;
  int numberOfExceptions = 0;
};
