// The rocks of a run. The map remembers all of them; only those in a window of cells around the
// camera exist as entities, and these give up their ore as they are damaged.
#pragma once

#include <optional>
#include <vector>

#include "base/vector.h"
#include "dungeon/combat/health_system.h"
#include "ecs/fwd.h"

struct RockData;

// Creates the rocks that enter the window, and writes those that leave it back into the map.
class RenderRocksSystem : public System {
 public:
  explicit RenderRocksSystem(Contexts& contexts);
  void Execute() override;

 private:
  // The cells that have been given an entity, in the order they got it.
  class TileSet {
   public:
    void Reset(Vector2Int mapSize);
    // False when the cell is there already.
    bool Insert(Vector2Int cell);
    std::vector<Vector2Int> TakeOutside(Vector2Int center, Vector2Int halfExtents);

   private:
    int width = 0;
    std::vector<bool> isMember;
    std::vector<Vector2Int> members;
  };

  // The cells around the camera that the view reaches.
  Vector2Int SightHalfExtents() const;
  void StoreLeavingTiles(Vector2Int cameraCell);
  // Gives the cells of the box that have none their entity, at most the budget of them. True when
  // the box is full.
  bool CreateEnteringTiles(Vector2Int cameraCell, Vector2Int halfExtents, std::optional<int> budget);
  void CreateRock(Vector2Int cell, const RockData& rockData, double maxHealth);
  void CreateFlowFieldTile(Vector2Int cell);
  GameEntity& CreateTile(const std::string& prefab, Vector2Int cell, int layer);

  GameContext& gameContext;
  TileSet tiles;
  TileSet debugTiles;
  // From a run's first step until its window holds every rock.
  bool isFillingWindow = false;
  int firstRenderFrame = 0;
};

// Drops ore in proportion to the health a rock has lost, overkill included, and clears a broken one away.
class RockHealthSystem : public HealthSystem {
 public:
  using HealthSystem::HealthSystem;

 private:
  bool ShouldProcessEntity(GameEntity& entity) override;
  void HandleHealthEntity(GameEntity& rock) override;
  static void DropOre(GameEntity& rock);
  void Break(GameEntity& rock);
};

// Meant to fly spent goods to whoever takes them. Nothing spends goods that way, and no tree holds it.
class SpendableProductSystem : public System {
 public:
  explicit SpendableProductSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

 private:
  GameContext& gameContext;
  GameGroup group;
  GameEntities buffer;
};
