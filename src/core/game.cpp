/*
 * Drives the tree of systems from the scene object's callbacks: OnCreate builds it, OnStart
 * initialises it, OnStep executes it and cleans it up, and OnDestroy takes it apart.
 * `isInitialized` links them, so after a failed start the tree is never executed. The console
 * reaches the time scale and the simulation switch through static methods.
 */
#include "core/game.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "ecs/meta.h"
#include "framework/utils/console_declarations.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

constexpr float kStepSeconds = 0.02f;
// A system that fails usually fails on every step; only its first failures count as crashes.
constexpr int kMaxRethrownExceptions = 4;

}  // namespace

float Game::Timescale() { return Time::Scale(); }

void Game::SetTimescale(float scale) {
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument(fmt::format("{} is not a time scale", scale));
  Time::SetScale(scale);
  // At scale 2 the step becomes 0.01, at 0.5 it becomes 0.04. A scale of 0 keeps the last step, as
  // it cannot be divided by.
  if (scale > 0) Time::SetFixedDelta(kStepSeconds / scale);
}

void Game::SkipSimulation(bool val) { Contexts::sharedInstance().meta.playerMetrics().data.skipSimulation = val; }

ConsoleTypeDeclarations Game::ConsoleDeclarations() {
  return {.name = "Game",
          .operations = {ConsoleOperation::Of("SkipSimulation", &Game::SkipSimulation)
                             .Command("skip_simulation")
                             .Parameters({"val"})},
          .properties = {ConsolePropertyDeclaration::Of("timescale", &Game::Timescale, &Game::SetTimescale)}};
}

void Game::OnCreate() { CreateSystems(); }

void Game::OnStart() {
  // Loading the player can still fail after the game object is made.
  if (Application::Failure()) return;

  isInitialized = true;
  updateSystems.Initialize();
}

void Game::OnStep() {
  if (!isInitialized) return;
  try {
    updateSystems.Execute();
    updateSystems.Cleanup();
  } catch (const std::exception& error) {
    // The count is never reset: failures 1 to 4 leave this method, and from the fifth on they are
    // only logged.
    if (++numberOfExceptions <= kMaxRethrownExceptions) throw;
    Log::Error(error.what());
  }
}

void Game::OnDestroy() {
  if (isInitialized) updateSystems.TearDown();
  // Done even when the start failed, since OnCreate has built the tree by then.
  updateSystems.DeactivateReactiveSystems();
  updateSystems.ClearReactiveSystems();
}
