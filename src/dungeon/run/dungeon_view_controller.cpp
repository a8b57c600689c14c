/*
 * Fits the scenery to the map once, at registration, so the entity must carry its dungeonMap by
 * then; the background alone gets a fixed scale.
 */
#include "dungeon/run/dungeon_view_controller.h"

void DungeonViewController::Describe(Description<DungeonViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("background", &DungeonViewController::background);
  d.Field("ground", &DungeonViewController::ground);
  d.Field("groundPattern", &DungeonViewController::groundPattern);
  d.Field("bottomGround", &DungeonViewController::bottomGround);
  d.Field("colliders", &DungeonViewController::colliders);
}

void DungeonViewController::RegisterListeners(GameEntity& entity) {
  constexpr float kBackgroundScale = 3;
  GameElementViewController::RegisterListeners(entity);

  const Vector2 size = entity.dungeonMap().size;
  background->SetLocalScale(Vector3(kBackgroundScale));
  ground->SetLocalScale({size, 1});
  colliders->SetLocalScale({size, 1});
  bottomGround->SetLocalScale({size.x, 1, 1});
  // The size was converted to floats, so halves survive: a map 20 cells high puts this at -10.5.
  bottomGround->SetLocalPosition({0, -(size.y + 1) / 2, 0});
}
