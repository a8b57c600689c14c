/*
 * Moves the drone by steering forces, and only while both hero and drone exist. The distance to
 * the hero picks between seeking and braking, and both end in ApplyForce, the one place that
 * writes velocity and position. Between the two radii nothing is written, so the drone stands
 * still even if its velocity component is not zero.
 */
#include "dungeon/drone/drone_follow_system.h"

#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/game.h"
#include "host/time.h"

namespace {

constexpr float kFollowRadius = 2.5f;
constexpr float kStopRadius = 1;
constexpr float kMaxForce = 10;
constexpr float kShareOfHeroSpeed = 1.2f;

Vector3 VelocityOf(const GameEntity& drone) { return drone.velocity().direction * drone.velocity().magnitude; }

Vector3 Limited(Vector3 vector, float maxLength) {
  return glm::length(vector) > maxLength ? Normalized(vector) * maxLength : vector;
}

}  // namespace

DroneFollowSystem::DroneFollowSystem(Contexts& contexts) : gameContext(contexts.game) {}

void DroneFollowSystem::Execute() {
  const GameEntityPtr hero = gameContext.heroEntity();
  const GameEntityPtr drone = gameContext.droneEntity();
  if (hero && drone) FollowTarget(*drone, hero->position().value);
}

void DroneFollowSystem::FollowTarget(GameEntity& drone, Vector3 targetPosition) {
  const float distance = glm::distance(drone.position().value, targetPosition);
  if (distance > kFollowRadius) {
    Seek(drone, targetPosition);
  } else if (distance < kStopRadius) {
    Brake(drone);
  }
}

void DroneFollowSystem::Seek(GameEntity& drone, Vector3 targetPosition) {
  // The force is the difference between the wanted and the present velocity, so it also cancels
  // sideways drift.
  const Vector3 desired = Normalized(targetPosition - drone.position().value) * TopSpeed();
  ApplyForce(drone, desired - VelocityOf(drone));
}

void DroneFollowSystem::Brake(GameEntity& drone) { ApplyForce(drone, -VelocityOf(drone)); }

void DroneFollowSystem::ApplyForce(GameEntity& drone, Vector3 force) {
  const float step = Time::FixedDelta();
  // The force is capped before the speed: with a step of 0.02 s it changes the velocity by at most
  // 10 * 0.02 = 0.2.
  const Vector3 velocity = Limited(VelocityOf(drone) + Limited(force, kMaxForce) * step, TopSpeed());
  drone.ReplaceVelocity(glm::length(velocity), Normalized(velocity));
  drone.ReplacePosition(drone.position().value + velocity * step);
}

// Dereferences the hero, so whoever calls Seek, Brake or AttackTarget must know that there is one.
float DroneFollowSystem::TopSpeed() const {
  return static_cast<float>(UnitStatExtensions::StatOf(*gameContext.heroEntity(), StatTypes::MOVEMENT_SPEED)) *
         kShareOfHeroSpeed;
}
