/*
 * Shows a collectable as it falls, lies and hops. Show subscribes to the entity, gives picture and
 * shadow the same sprite and starts the fall; Hide undoes the subscriptions. Both animations go
 * through Lift, which raises the picture alone, so the entity's position and the sorting order
 * made from it stay untouched.
 */
#include "dungeon/collectables/collectable_view_controller.h"

#include <numbers>

#include "base/easing.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/rocks/rock_view_controller.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "host/draw/sprite_renderer.h"
#include "host/physics/physics.h"
#include "host/time.h"
#include "ui/kit/sprite_loader.h"

namespace {

// Over the rock it lies on and the one in front, and yet behind a pod that stands on it.
constexpr int kOrderAboveRow = Constants::Dungeon::SORTNG_LAYER_COEF + 1;
constexpr float kDropHeight = 2;
constexpr float kHopHeight = 0.25f;
constexpr float kHopSeconds = 0.25f;
constexpr float kSecondsBetweenHops = 0.5f;

}  // namespace

void CollectableViewController::Describe(Description<CollectableViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("collider", &CollectableViewController::collider);
  d.Field("visual", &CollectableViewController::visual);
  d.Field("shadow", &CollectableViewController::shadow);
}

// Two rocks that bear the same ore put its sprite in twice; rocks whose ore or info is missing are
// left out.
std::vector<const Sprite*> CollectableViewController::OresOfCurrentMine() {
  std::vector<const Sprite*> sprites;
  for (const ConfigEntityPtr rock : RockViewController::OreRocksOfCurrentMine()) {
    // A rock without ore drops nothing, and asking for an empty id would log in every spare frame.
    if (!rock->hasRockConfig() || rock->rockConfig().oreId.empty()) continue;
    const ConfigEntityPtr ore = ConfigManager::GetConfig(rock->rockConfig().oreId);
    if (ore && ore->hasInfo()) sprites.push_back(SpriteLoader::GetSprite(ore->info().image));
  }
  return sprites;
}

void CollectableViewController::Show() {
  GameElementViewController::Show();
  gameEntity->AddCollectCollectableProductListener(this);
  gameEntity->AddCollectCollectableProductRemovedListener(this);
  gameEntity->AddStorageFullToCollectListener(this);

  visual->sprite = SpriteLoader::GetSprite(ConfigManager::GetConfig(*gameEntity)->info().image);
  shadow->sprite = visual->sprite;
  UpdateCollider();
  // Forgets the hop of an earlier showing, whose handle could otherwise keep
  // OnStorageFullToCollect from starting a new one.
  hopping = {};
  StartRoutine(Bounce());
}

// The listeners come off before the base class hides, while gameEntity is still the one they were
// added to.
void CollectableViewController::Hide() {
  gameEntity->RemoveCollectCollectableProductListener(this);
  gameEntity->RemoveCollectCollectableProductRemovedListener(this);
  gameEntity->RemoveStorageFullToCollectListener(this);
  UpdateCollider();
  GameElementViewController::Hide();
}

void CollectableViewController::OnPosition(GameEntity& entity, Vector3 value) {
  GameElementViewController::OnPosition(entity, value);
  GetComponent<SortingGroup>()->SetSortingOrder(DungeonExtensions::SortingOrderAt(value.y) + kOrderAboveRow);
}

void CollectableViewController::OnStorageFullToCollect(GameEntity&) {
  // The event may come again during a hop, and a second routine would set the same height against
  // the first.
  if (!hopping) hopping = StartRoutine(Hop());
}

// Off in flight, so that the same collectable is not picked up twice. When the target is lost the
// flight component goes, and the next call here turns the collider on again.
void CollectableViewController::UpdateCollider() { collider->SetEnabled(!gameEntity->hasCollectCollectableProduct()); }

Routine CollectableViewController::Bounce() {
  constexpr float kSeconds = Constants::ANIMATION::COLLECTABLE_SPAWN_DURATION;

  for (float elapsed = 0; elapsed < kSeconds; elapsed += Time::Delta()) {
    // Runs from 1 at the start to 0 on the ground: at 0.25 the picture is 0.5 units up and the
    // shadow has 0.75 of its size.
    const float share = Easing::BounceOut(1, 0, elapsed / kSeconds);
    Lift(kDropHeight * share, 1 - share);
    co_await Wait::NextFrame();
  }
  Lift(0, 1);  // After a slow frame it would stay in the air.
}

Routine CollectableViewController::Hop() {
  for (float elapsed = 0; elapsed < kHopSeconds; elapsed += Time::Delta()) {
    // Half a sine wave: up to 0.25 units after 0.125 seconds and down again, with the shadow at
    // 0.75 of its size at the top.
    const float height = std::sin(elapsed / kHopSeconds * std::numbers::pi_v<float>) * kHopHeight;
    Lift(height, 1 - height);
    co_await Wait::NextFrame();
  }
  Lift(0, 1);
  // The wait is part of the routine, so hopping stays set through it and hops begin at least 0.75
  // seconds apart.
  co_await Wait::Seconds(kSecondsBetweenHops);
}

void CollectableViewController::Lift(float height, float shadowScale) {
  Vector3 position = visual->Object().LocalPosition();
  position.y = height;
  visual->Object().SetLocalPosition(position);
  shadow->Object().SetLocalScale(Vector3(shadowScale));
}
