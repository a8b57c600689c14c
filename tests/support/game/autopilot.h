// A bot that plays the run in progress: it digs to the nearest ore, picks up what drops, opens booster
// pods, keeps away from enemies and boards the rescue pod. It reads the model to decide, but acts only
// through a finger on the joystick.
#pragma once

#include <boost/describe/enum.hpp>
#include <optional>
#include <vector>

#include "base/vector.h"
#include "ecs/fwd.h"

class Player;

// Running means that the time ran out first.
enum class RunOutcome { Running, Won, Lost, Left };
BOOST_DESCRIBE_ENUM(RunOutcome, Running, Won, Lost, Left)

class Autopilot {
 public:
  static constexpr double kUsualPatience = 600;

  // Throws a PlayError when no run is in progress or about to start.
  explicit Autopilot(Player& player);

  // Runs frames until the run ends, which is before its popup opens, and lifts the finger.
  RunOutcome Play(double maxSeconds = kUsualPatience);
  // Runs one frame.
  void PlayFrame();
  RunOutcome Outcome() const;

 private:
  Vector2 ChooseDirection(const GameEntity& hero);
  Vector2 FollowRoute(Vector2 position);
  void PushJoystick(Vector2 direction);
  void LetGo();

  Player& player;
  GameContext& game;
  GameEntityRef run;

  // From the destination back to the next waypoint.
  std::vector<Vector2> route;
  int framesUntilPlan = 0;
  std::optional<int> framesPressed;
};
