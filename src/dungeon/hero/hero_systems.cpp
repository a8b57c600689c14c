/*
 * Turns touches and keys into a direction and a moving flag on the hero, mines the rocks it faces,
 * handles its death and places the camera. The systems do not call one another but meet in the
 * hero's components and the dungeon's stats. Movement writes the direction, from which mining
 * finds the rocks in front, and the mining component carries the swing's timer from one step to
 * the next. Death takes away the playable flag at once, while the end of the run is triggered
 * after a delay.
 */
#include "dungeon/hero/hero_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/game_services.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/input.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_manager.h"
#include "host/input/input.h"
#include "host/time.h"

namespace {

constexpr float kReachAhead = 0.25f;
constexpr float kReachRadius = 1.25f;
constexpr Vector3 kRockAimOffset{0, 0.5f, 0};
constexpr float kFullDamageDistance = 1.125f;
constexpr float kDamageFalloffDistance = 1.5f;
constexpr float kLeastDamage = 1;
constexpr float kFullDamage = 3;
constexpr float kMineEffectScale = 1.5f;

constexpr float kSecondsFromDeathToEnd = 1.5f;

bool IsPopupOpen() { return UIManager::GetModule<UIControlModule>()->popupLayer->HasActivePopup(); }

// Falls in a straight line from 3 at distance 1.125 to 1 at distance 2.625; halfway, at 1.875, the
// damage is 2.
float SwingDamage(float distance) {
  return Lerp(kLeastDamage, kFullDamage, 1 - (distance - kFullDamageDistance) / kDamageFalloffDistance);
}

}  // namespace

HeroMovementSystem::HeroMovementSystem(Contexts& contexts)
    : AbstractInputSystem(contexts), gameContext(contexts.game) {}

float HeroMovementSystem::GetSpeed() { return Constants::Dungeon::HERO_SPEED; }

void HeroMovementSystem::OnDown(InputEntity& input) {
  // Such a touch does not set isMoving, and without that flag OnUpdate steers nothing and OnUp
  // does nothing.
  if (Input::IsOverUI(input.inputData().screenPosition)) return;

  isMoving = true;
  startPosition = input.inputData().screenPosition;
  SetHeroMoving(true);
  ShowJoystick(startPosition);
}

void HeroMovementSystem::OnUpdate(InputEntity& input) {
  const Vector2 touch = input.inputData().screenPosition;
  // A popup ends the drag for good: isMoving stays false after it closes, until a new touch goes
  // down.
  if (IsPopupOpen()) Release(touch);
  if (!isMoving) return;

  Steer(touch - startPosition);
  ShowJoystick(touch);
}

void HeroMovementSystem::OnUp(InputEntity& input) {
  if (isMoving) Release(input.inputData().screenPosition);
}

void HeroMovementSystem::OnExecute() {
  const Vector2 keys = Input::Axes();
  if (keys != Vector2{}) {
    isMovingViaKeyboard = true;
    Steer(keys);
  } else if (isMovingViaKeyboard) {
    // The flag lets the stop go out once, when the keys are let go. Without it, each step with no
    // key held would also stop a hero steered by touch.
    isMovingViaKeyboard = false;
    SetHeroMoving(false);
  }
}

void HeroMovementSystem::Release(Vector2 touch) {
  // Cleared first, because ShowJoystick passes the flag on to the joystick.
  isMoving = false;
  SetHeroMoving(false);
  ShowJoystick(touch);
}

void HeroMovementSystem::Steer(Vector2 towards) {
  direction = Normalized(towards);
  SetHeroMoving(true);
  if (const GameEntityPtr hero = gameContext.heroEntity()) hero->ReplaceUnitDirection(direction);
}

void HeroMovementSystem::SetHeroMoving(bool moving) {
  if (const GameEntityPtr hero = gameContext.heroEntity()) hero->SetUnitMoving(moving);
}

void HeroMovementSystem::ShowJoystick(Vector2 touch) {
  if (gameContext.hasJoystick()) gameContext.ReplaceJoystick(isMoving, ToVector3(startPosition), ToVector3(touch));
}

HeroMineSystem::HeroMineSystem(Contexts& contexts) : gameContext(contexts.game) {}

void HeroMineSystem::Execute() {
  const GameEntityPtr hero = gameContext.heroEntity();
  if (!hero || !hero->hasUnitDirection() || !hero->hasPosition()) return;
  // Time is counted only while the hero has a direction and a position.
  gameContext.dungeonStats().data.userDuration += Time::FixedDelta();

  const std::vector<GameEntityPtr> rocks = RocksInFront(*hero);
  SetMiningStatus(rocks, *hero);
  if (!hero->hasMining()) return;

  const float cycle = CycleSeconds(*hero);
  const float timer = hero->mining().timer;
  // isMined limits a cycle to one swing. With a cycle of 1 second and a hit share of, say, 0.4,
  // the swing lands in the first step past 0.4 seconds, and the first step past 1 second sets the
  // timer and the flag back.
  if (!hero->mining().isMined && timer > cycle * Constants::ANIMATION::MINE_HIT_DURATION_PERCENTAGE)
    Swing(rocks, *hero);
  if (hero->mining().isMined && timer > cycle) hero->ReplaceMining(0, false);
}

// A duration of 1 at a speed of 2 gives a cycle of half a second.
float HeroMineSystem::CycleSeconds(const GameEntity& hero) {
  return static_cast<float>(UnitStatExtensions::StatOf(hero, StatTypes::MINING_DURATION)) /
         static_cast<float>(UnitStatExtensions::StatOf(hero, StatTypes::MINING_SPEED));
}

std::vector<GameEntityPtr> HeroMineSystem::RocksInFront(const GameEntity& hero) {
  const Vector2 position = hero.position().value;
  const Vector2 facing = Normalized(hero.unitDirection().vector);
  const auto isRockInFront = [&](GameEntity& entity) {
    if (!entity.isRock() || !entity.hasHealth() || entity.isDestroyed()) return false;
    // The product is positive for less than 90 degrees to either side of the facing. The search is
    // centred only 0.25 ahead with a radius of 1.25, so it also covers ground behind the hero,
    // which this test rules out.
    return glm::dot(facing, Normalized(Vector2(entity.position().value) - position)) > 0;
  };
  return InputExtensions::GetObjects(position + kReachAhead * facing, isRockInFront, kReachRadius);
}

void HeroMineSystem::SetMiningStatus(const std::vector<GameEntityPtr>& rocks, GameEntity& hero) {
  if (rocks.empty()) {
    // The timer goes with the component, so the next rock starts a new cycle.
    if (hero.hasMining()) hero.RemoveMining();
    return;
  }
  const MiningComponent before = hero.hasMining() ? hero.mining() : MiningComponent{};
  hero.ReplaceMining(before.timer + Time::FixedDelta(), before.isMined);
}

void HeroMineSystem::Swing(const std::vector<GameEntityPtr>& rocks, GameEntity& hero) {
  GameEntityPtr closest;
  float closestDistance = 0;
  for (const GameEntityPtr rock : rocks) {
    // Measured to a point 0.5 above the rock's position, so up and down differ. At equal depth, a
    // rock 1 above the hero is 1.5 away and takes 2.5 damage, while one 1 below it is only 0.5
    // away.
    const float distance = glm::distance(hero.position().value, rock->position().value + kRockAimOffset);
    gameContext.CreateEntity().AddHit(hero.uniqueId().id, rock, SwingDamage(distance), 0);
    rock->SetMined(true);

    if (!closest || distance < closestDistance) {
      closest = rock;
      closestDistance = distance;
    }
    PlayMineVFX(*closest);
  }

  hero.mining().isMined = true;  // In place: the figure is in mid-swing and has nothing to learn.
  GameServices::EffectHandler().PlayAudio(Constants::Effects::ROCK_MINING);
}

void HeroMineSystem::PlayMineVFX(const GameEntity& closest) {
  const std::string& path = ConfigManager::GetConfig(*gameContext.dungeonEntity())->dungeonConfig().mineVFX;
  GameServices::VFX().Play(VFXData(path, closest.position().value, Vector3(kMineEffectScale)));
}

bool HeroHealthSystem::ShouldProcessEntity(GameEntity& entity) {
  return HealthSystem::ShouldProcessEntity(entity) && entity.isHero();
}

void HeroHealthSystem::HandleHealthEntity(GameEntity& hero) {
  if (hero.health().current > 0) return;

  if (DungeonExtensions::IsPlayable(gameContext)) {
    hero.SetDestroyed(true);
    GameServices::EffectHandler().PlayAudio(Constants::Effects::HERO_DIE);
    // The call captures the context and not the hero, which is already marked destroyed; the
    // dungeon is looked up when the call runs.
    DungeonExtensions::DelayedCallInRun(gameContext, kSecondsFromDeathToEnd, [&game = gameContext] {
      game.dungeonStats().data.isDungeonCompleted = false;
      game.dungeonEntity()->SetTriggerDungeonEnd(true);
    });
  }
  // Cleared only after IsPlayable has been asked, as the branch above is meant for a death during
  // play.
  gameContext.dungeonEntity()->SetPlayableDungeon(false);
}

CameraHeroFollowSystem::CameraHeroFollowSystem(Contexts& contexts) : gameContext(contexts.game) {}

void CameraHeroFollowSystem::Execute() {
  const GameEntityPtr camera = gameContext.cameraEntity();
  if (!camera || !gameContext.hasDungeon()) return;

  const GameEntityPtr hero = gameContext.heroEntity();
  const Vector3 aboveLanding =
      gameContext.dungeonStats().data.podLandPos + Vector3{0, Constants::Dungeon::HERO_SPAWN_OFFSET, 0};
  // The hero's view keeps writing its position to podLandPos, so once the hero is gone this point
  // lies above its last place. The camera follows x and y and keeps its own z.
  const Vector3 target = hero && !camera->hasLockCamera() ? hero->position().value : aboveLanding;
  camera->ReplacePosition(ToVector3(target, camera->position().value.z));
}
