// The root of all game state: the five contexts, with their indices. To use one of them, include
// its header: "ecs/game.h", "ecs/meta.h", "ecs/config.h", "ecs/quest.h" or "ecs/input.h".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/vector.h"
#include "ecs/fwd.h"

class Contexts {
  struct Storage;
  const std::unique_ptr<Storage> storage;

 public:
  static constexpr std::string_view CollectableProduct = "CollectableProduct";
  static constexpr std::string_view ConfigId = "ConfigId";
  static constexpr std::string_view Grid = "Grid";
  static constexpr std::string_view GridElementDefinition = "GridElementDefinition";
  static constexpr std::string_view GridElementEntityIndex = "GridElementEntityIndex";
  static constexpr std::string_view Scene = "Scene";
  static constexpr std::string_view TagEntityIndex = "TagEntityIndex";
  static constexpr std::string_view TaskSetTask = "TaskSetTask";
  static constexpr std::string_view UniqueId = "UniqueId";

  // Made on first use; it ends with the application.
  static Contexts& sharedInstance();
  static void SetSharedInstance(std::unique_ptr<Contexts> contexts);

  Contexts();
  ~Contexts();

  std::array<ContextCore*, 5> allContexts() const;
  // Destroys every entity and counts creations from 0 again.
  void Reset();

  ConfigContext& config;
  GameContext& game;
  InputContext& input;
  MetaContext& meta;
  QuestContext& quest;

 private:
  void InitializeEntityIndices();
};

// Lookups by key. Those of the indices that a catalogue declares are in the header of their context.
namespace ContextsExtensions {
GameEntityPtr GetEntityAtGridCell(GameContext& context, int gridId, int layer, Vector2Int position);
ConfigEntities GetEntitiesWithTag(ConfigContext& context, const std::string& tag);
}  // namespace ContextsExtensions
