// Shows a drop: it bounces onto the floor, and hops in place when the bag has no room for it.
#pragma once

#include "dungeon/views/game_element_view_controller.h"

class Collider;
class SpriteRenderer;

class CollectableViewController : public GameElementViewController,
                                  public ICollectCollectableProductListener,
                                  public ICollectCollectableProductRemovedListener,
                                  public IStorageFullToCollectListener {
 public:
  static void Describe(Description<CollectableViewController>& d);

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
