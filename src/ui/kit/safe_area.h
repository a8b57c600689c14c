// Fits its rectangle to the part of the screen that notches and rounded corners leave free. Its parent
// must cover the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/process_state.h"
#include "host/scene/scene_object.h"

struct ConsoleTypeDeclarations;

class SafeArea : public SceneComponent {
 public:
  // The rectangles are in fractions of the screen.
  struct SimData {
    std::string device;
    Rect portraitRect;
    Rect landscapeRect;
    BOOST_DESCRIBE_CLASS(SimData, (), (device, portraitRect, landscapeRect), (), ())
  };

  // For developers: the name of a device whose safe area replaces the real one.
  static inline ProcessStatic<std::string> Simulator;

  static void Describe(Description<SafeArea>& d);
  static void PrintSafeArea(const std::function<void(const std::string&)>& printLine);
  // Fits every instance again, changed or not.
  static void RefreshSafeArea();
  // Into the developer console.
  static void PrintSafeAreaToConsole();
  static ConsoleTypeDeclarations ConsoleDeclarations();

  void Refresh();
  // In screen pixels.
  Rect GetSafeArea() const;
  void ApplySafeArea(const Rect& area);

 private:
  void OnCreate() override;
  void OnDestroy() override;
  Routine RefreshWhenReported();

  std::vector<SimData> devices{
      {"iPhoneX", {{0, 0.04187192f}, {1, 0.9039409f}}, {{0.054187194f, 0.056f}, {0.89162564f, 0.944f}}}};
  Rect lastSafeArea;
};
