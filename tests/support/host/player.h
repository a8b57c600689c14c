// Plays the running host as a person would: it sees only what is on the screen, and acts only through
// fingers and keys. Tests call it directly, and the playtest tool through scripts. Points are screen
// pixels from the bottom left. Whatever cannot be done throws a PlayError that says why.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector.h"
#include "host/host.h"
#include "host/input/input.h"

class SceneObject;

class PlayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object on the screen. Good until the next frame.
struct Sighting {
  SceneObject* object = nullptr;
  Rect rect;
  // What its label reads, on one line and without tags.
  std::string text;
  bool isWidget = true;
};

// A name is a visible object's name, the end of its path, or the label of a button.
class Player {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr double kUsualPatience = 10;

  // From back to front.
  std::vector<Sighting> Look() const;
  // From front to back.
  std::vector<Sighting> Find(std::string_view name) const;
  bool Sees(std::string_view name) const { return !Find(name).empty(); }
  // Whether any visible text holds this piece.
  bool Reads(std::string_view text) const;
  // Where a tap reaches the object; absent when it is covered.
  std::optional<Vector2> TapPoint(const Sighting& sighting) const;
  // The usable controls that a tap would reach now.
  std::vector<Sighting> ReachableControls() const;
  // One line for each visible object, with its rectangle from the top left as in a screenshot.
  std::string Tree() const;

  void RunFrames(int count = 1);
  void Wait(double seconds);
  // False when the time runs out first.
  bool WaitUntil(const std::function<bool()>& condition, double maxSeconds = kUsualPatience);
  void Until(std::string_view name, double maxSeconds = kUsualPatience);
  void Expect(std::string_view text) const;

  // Runs each frame of the host. A benchmark that draws every frame as a window would puts its own here.
  std::function<void(double seconds)> runFrame = [](double seconds) { Host::Current().Frame(seconds); };

  // Gives a screen that is still moving in or out a moment to settle.
  void Tap(std::string_view name);
  void Tap(Vector2 point);
  void Drag(Vector2 from, Vector2 to, double seconds);
  // The parts of a tap or a drag. Each takes a frame.
  void Press(Vector2 point);
  void MoveTo(Vector2 point);
  void Release();

  void PressKey(Key key);
  void Type(std::string_view text);
  // Pauses, lets the time pass, and resumes.
  void Background(double seconds);

 private:
  Vector2 finger{};
};
