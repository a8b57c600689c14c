/*
 * Moves projectiles, finds what they strike and removes them when they are spent. Each movement
 * system serves the projectiles with its own flight component and replaces their position, and
 * that change is what wakes ProjectileHitSystem. Projectiles that hit on arrival wait instead for
 * the reached flag, which the arc movement sets. Damage is not applied here: a strike creates a
 * hit entity for other systems. Movement is added ahead of the hit systems, so hits are tested at
 * the new positions.
 */
#include "dungeon/projectiles/projectile_systems.h"

#include <numbers>

#include "base/math.h"
#include "dungeon/combat/targeting_systems.h"
#include "dungeon/input/input_extensions.h"
#include "ecs/game.h"
#include "host/time.h"

namespace {

// The farthest a straight projectile may go in one step, whatever its speed.
constexpr float kLongestStep = 5;
constexpr float kFallPerSecond = 2;
constexpr float kFullTurn = 360;

EntityMatcher<GameEntity> Flying(const EntityMatcher<GameEntity>& flight) {
  // Leaves out projectiles already marked as destroyed, so that a spent one is not moved on.
  return GameMatcher::AllOf(flight, GameMatcher::Projectile).NoneOf(GameMatcher::Destroyed);
}

// Writes through the reference into the component, without a replace and so without a change
// event. A time of zero or less ends the projectile in its first step.
void CountDown(GameEntity& projectile, float& secondsLeft, float seconds) {
  secondsLeft -= seconds;
  if (secondsLeft <= 0) projectile.SetDestroyed(true);
}

bool CanBeHit(GameEntity& entity) { return entity.isTargetable() && !entity.isDestroyed(); }

// Besides asking whether the owner still exists, this guarantees the owner component that Touch
// and CreateHit read. A projectile whose owner is gone makes no hits.
bool HasOwner(GameContext& game, const GameEntity& projectile) {
  return projectile.hasProjectileOwner() &&
         ContextsExtensions::GetEntityWithUniqueId(game, projectile.projectileOwner().unitUid);
}

std::vector<GameEntityPtr> EntitiesInArea(const GameEntity& projectile) {
  return InputExtensions::GetObjects(projectile.position().value, CanBeHit, projectile.projectile().areaRange);
}

void CreateHit(GameContext& game, const GameEntity& projectile, GameEntityPtr target) {
  const ProjectileOwnerComponent& owner = projectile.projectileOwner();
  // The chain value is handed on unchanged from the projectile's owner data to the hit.
  game.CreateEntity().AddHit(owner.unitUid, target, projectile.projectile().damage, owner.chain);
}

}  // namespace

ProjectileSystems::ProjectileSystems(Contexts& contexts) {
  Add<LinearProjectileMovementSystem>(contexts);
  Add<ArcProjectileMovementSystem>(contexts);
  Add<GravityDropProjectileMovementSystem>(contexts);
  Add<RotatingProjectileMovementSystem>(contexts);
  Add<ProjectileHitSystem>(contexts);
  Add<ProjectileHitOnReachSystem>(contexts);
  Add<MissedProjectileSystem>(contexts);
  Add<ProjectileLifetimeSystem>(contexts);
}

ProjectileStepSystem::ProjectileStepSystem(Contexts& contexts) : gameContext(contexts.game) {}

// The group is taken here and not in the constructor, where the derived class does not exist yet
// and the pure virtual Served could not be called.
void ProjectileStepSystem::Initialize() { projectiles = gameContext.GetGroup(Served()); }

void ProjectileStepSystem::Execute() {
  // A snapshot, because Advance may mark the projectile as destroyed and so remove it from the
  // group.
  for (GameEntity& projectile : projectiles.Snapshot()) Advance(projectile, Time::FixedDelta());
}

EntityMatcher<GameEntity> LinearProjectileMovementSystem::Served() const {
  return Flying(GameMatcher::LinearProjectile);
}

void LinearProjectileMovementSystem::Advance(GameEntity& projectile, float seconds) {
  const LinearProjectileComponent& line = projectile.linearProjectile();
  // Taken from the two fixed points and not from the current position, so the course stays the
  // same throughout the flight.
  const Vector3 direction = Normalized(line.targetPosition - line.startPosition);
  // At speed 400 a step of 0.02 seconds would cover 8 units; the cap makes it 5.
  projectile.ReplacePosition(projectile.position().value + direction * std::min(seconds * line.speed, kLongestStep));
}

EntityMatcher<GameEntity> ArcProjectileMovementSystem::Served() const { return Flying(GameMatcher::ArcProjectile); }

void ArcProjectileMovementSystem::Advance(GameEntity& projectile, float seconds) {
  ArcProjectileComponent& arc = projectile.arcProjectile();
  // A duration of zero would divide by zero; a share of 1 puts the projectile on its target, and
  // it counts as arrived in the same step.
  const float share = arc.duration > 0 ? arc.timer / arc.duration : 1;
  arc.timer += seconds;

  const Vector2 before = projectile.position().value;
  // Half a sine wave on top of the straight path: at a quarter of the way the lift is about 0.71,
  // at half it is 1.
  const Vector2 position = LerpUnclamped(arc.startPosition, arc.targetPosition, share) +
                           Vector2{0, std::sin(std::numbers::pi_v<float> * share)};
  projectile.ReplacePosition(ToVector3(position));

  if (arc.timer >= arc.duration) {
    projectile.SetProjectileReached(true);
  } else {
    // The heading follows the real movement, arc included. Adding a full turn before the remainder
    // brings it into the range from 0 to below 360: -90 becomes 270, while 90 stays 90.
    const float heading = glm::degrees(std::atan2(position.y - before.y, position.x - before.x));
    projectile.ReplaceRotation({0, 0, std::fmod(heading + kFullTurn, kFullTurn)});
  }
}

EntityMatcher<GameEntity> GravityDropProjectileMovementSystem::Served() const {
  return Flying(GameMatcher::GravityDropProjectile);
}

void GravityDropProjectileMovementSystem::Advance(GameEntity& projectile, float seconds) {
  GravityDropProjectileComponent& drop = projectile.gravityDropProjectile();
  const Vector2 step = drop.direction * seconds * Vector2{drop.xSpeed, drop.ySpeed};
  // The fall changes the direction, not the speed, so its effect grows with ySpeed: at a ySpeed of
  // 3 the projectile gains 6 units per second downward every second.
  drop.direction.y -= kFallPerSecond * seconds;
  projectile.ReplacePosition(ToVector3(Vector2(projectile.position().value) + step));
}

EntityMatcher<GameEntity> RotatingProjectileMovementSystem::Served() const {
  return Flying(GameMatcher::RotatingProjectile);
}

void RotatingProjectileMovementSystem::Advance(GameEntity& projectile, float seconds) {
  RotatingProjectileComponent& orbit = projectile.rotatingProjectile();
  orbit.currentAngle += seconds * orbit.speed;
  if (orbit.currentAngle > kFullTurn) {
    // A positive cycle counts the full turns that are left: with 2, the second completed turn ends
    // the projectile. A cycle that starts at zero is never counted down, so the orbit has no end
    // of its own.
    if (orbit.cycle > 0 && --orbit.cycle == 0) projectile.SetDestroyed(true);
    orbit.currentAngle = 0;
  }

  const float angle = glm::radians(orbit.currentAngle);
  // Sine on x and cosine on y: at 90 degrees and a distance of 3 the projectile is 3 to the right
  // of the centre.
  projectile.ReplacePosition(GetOrbit(projectile) +
                             Vector3{std::sin(angle), std::cos(angle), 0} * orbit.distanceFromOrbit);
}

Vector3 RotatingProjectileMovementSystem::GetOrbit(const GameEntity& projectile) {
  const RotatingProjectileComponent& orbit = projectile.rotatingProjectile();
  // orbitVector has two meanings: an offset from the orbited entity while that is alive, and
  // otherwise the centre itself.
  if (!TargetExtensions::IsAlive(orbit.orbitEntity, orbit.orbitCreationIndex)) return orbit.orbitVector;
  return orbit.orbitEntity->position().value + orbit.orbitVector;
}

EntityMatcher<GameEntity> MissedProjectileSystem::Served() const { return GameMatcher::MissedProjectile; }

void MissedProjectileSystem::Advance(GameEntity& projectile, float seconds) {
  CountDown(projectile, projectile.missedProjectile().timeToDisappear, seconds);
}

EntityMatcher<GameEntity> ProjectileLifetimeSystem::Served() const {
  // Asks for no flight component, so a lifetime can be combined with any kind of movement.
  return GameMatcher::ProjectileLifetime.NoneOf(GameMatcher::Destroyed);
}

void ProjectileLifetimeSystem::Advance(GameEntity& projectile, float seconds) {
  CountDown(projectile, projectile.projectileLifetime().remainingTime, seconds);
}

ProjectileHitSystem::ProjectileHitSystem(Contexts& contexts)
    : ReactiveSystem(
          contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::Position, GameMatcher::Projectile)
                                            .NoneOf(GameMatcher::ProjectileHitOnReach, GameMatcher::Destroyed))),
      gameContext(contexts.game) {}

void ProjectileHitSystem::Execute(const GameEntities& projectiles) {
  for (GameEntity& projectile : projectiles) {
    historyBuffer.clear();
    // The swap hands over the contacts of the last step and leaves the component with an empty
    // list for this one. An entity touched in steps 1, 2 and 4 is therefore hit in steps 1 and 4:
    // in step 2 it is still in the buffer, and step 3 leaves nothing behind.
    if (projectile.hasProjectileHitHistory()) historyBuffer.swap(Require(projectile.projectileHitHistory().entities));
    // The owner is checked first because HasContact reads it.
    if (!HasOwner(gameContext, projectile) || !HasContact(projectile)) continue;

    // The contact only sets off the strike. Who is hit is decided by areaRange around the
    // projectile, not by projectileSize.
    for (const GameEntityPtr entity : EntitiesInArea(projectile)) {
      if (Touch(projectile, *entity)) CreateHit(gameContext, projectile, entity);
    }
    if (projectile.projectile().destroyOnHit) projectile.SetDestroyed(true);
  }
}

bool ProjectileHitSystem::HasContact(GameEntity& projectile) {
  const auto stopsIt = [&](GameEntity& entity) {
    // The optional condition limits what sets the projectile off; entities in the area are hit
    // without being asked for it.
    return CanBeHit(entity) && (!projectile.hasProjectileCheck() || projectile.projectileCheck().condition(entity));
  };

  bool hasContact = false;
  for (const GameEntityPtr entity :
       InputExtensions::GetObjects(projectile.position().value, stopsIt, projectile.projectile().projectileSize)) {
    // Uses |= and not ||, which would skip Touch after the first contact and leave the others out
    // of the history.
    hasContact |= Touch(projectile, *entity);
  }
  return hasContact;
}

bool ProjectileHitSystem::Touch(GameEntity& projectile, const GameEntity& entity) {
  const ProjectileOwnerComponent& owner = projectile.projectileOwner();
  const std::string& uid = entity.uniqueId().id;
  // The ignore list is optional, so it is tested for null before the search.
  if (uid == owner.unitUid || (owner.ignoreList && Contains(*owner.ignoreList, uid))) return false;
  // Such a projectile is destroyed in the step of its strike and needs no history.
  if (projectile.projectile().destroyOnHit) return true;

  if (!projectile.hasProjectileHitHistory()) projectile.AddProjectileHitHistory(MakeList<int>());
  projectile.projectileHitHistory().entities->push_back(entity.creationIndex());
  // Compared with the last step's buffer and not with the list just written. Execute may touch the
  // same entity a second time in this step, and the answer has to stay the same.
  return !Contains(historyBuffer, entity.creationIndex());
}

ProjectileHitOnReachSystem::ProjectileHitOnReachSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::AllOf(
          GameMatcher::ProjectileReached, GameMatcher::Projectile, GameMatcher::ProjectileHitOnReach))),
      gameContext(contexts.game) {}

void ProjectileHitOnReachSystem::Execute(const GameEntities& projectiles) {
  for (GameEntity& projectile : projectiles) {
    if (!HasOwner(gameContext, projectile)) continue;

    // Arrival alone is enough here: no contact is needed, and the area may turn out to be empty.
    for (const GameEntityPtr entity : EntitiesInArea(projectile)) CreateHit(gameContext, projectile, entity);
    if (projectile.projectile().destroyOnHit) projectile.SetDestroyed(true);
  }
}
