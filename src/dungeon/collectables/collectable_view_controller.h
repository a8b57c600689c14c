// Shows a drop: it bounces onto the floor, and hops in place when the bag has no room for it.
#pragma once

#include <vector>

#include "dungeon/views/game_element_view_controller.h"

class Collider;
class Sprite;
class SpriteRenderer;

class CollectableViewController : public GameElementViewController,
                                  public ICollectCollectableProductListener,
                                  public ICollectCollectableProductRemovedListener,
                                  public IStorageFullToCollectListener {
 public:
  static void Describe(Description<CollectableViewController>& d);
  // The pictures of the ore that the rocks of the current mine drop: the visual shows one, and its
  // shadow shows it as a silhouette that grows as the drop falls.
  static std::vector<const Sprite*> OresOfCurrentMine();
  // The least share of its size on the floor that the shadow is made ahead at. It grows from nothing,
  // but below this it is a speck of a few pixels, which the atlas's smallest size already holds.
  static constexpr float kSmallestShadow = 1.0f / 16;

  void Show() override;
  void Hide() override;

  void OnPosition(GameEntity& entity, Vector3 value) override;
  void OnCollectCollectableProduct(GameEntity&, GameEntityPtr, int, float) override { UpdateCollider(); }
  void OnCollectCollectableProductRemoved(GameEntity&) override { UpdateCollider(); }
  void OnStorageFullToCollect(GameEntity& entity) override;

 private:
  // The hero's magnet finds a drop by its collider, so one in flight has none.
  void UpdateCollider();
  Routine Bounce();
  Routine Hop();
  void Lift(float height, float shadowScale);

  Ref<Collider> collider;
  Ref<SpriteRenderer> visual;
  Ref<SpriteRenderer> shadow;
  RoutineHandle hopping;
};
