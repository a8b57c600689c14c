/*
 * Owns the five entity contexts and registers their indices as they are built. The contexts live
 * in Storage, the public members are references into it, and the constructor adds the indices that
 * the ContextsExtensions lookups later fetch by name.
 */
#include "ecs/contexts.h"

#include "base/process_state.h"
#include "ecs/config.h"
#include "ecs/custom_indices.h"
#include "ecs/game.h"
#include "ecs/input.h"
#include "ecs/meta.h"
#include "ecs/quest.h"

struct Contexts::Storage {
  ConfigContext config;
  GameContext game;
  InputContext input;
  MetaContext meta;
  QuestContext quest;
};

Contexts& Contexts::sharedInstance() {
  auto& shared = ProcessState<std::unique_ptr<Contexts>>();
  if (!shared) shared = std::make_unique<Contexts>();
  return *shared;
}

// Replacing the instance destroys the former one, so references into it must not be kept. After a
// null, the next sharedInstance makes a new one.
void Contexts::SetSharedInstance(std::unique_ptr<Contexts> contexts) {
  ProcessState<std::unique_ptr<Contexts>>() = std::move(contexts);
}

Contexts::Contexts()
    : storage(std::make_unique<Storage>()),
      config(storage->config),
      game(storage->game),
      input(storage->input),
      meta(storage->meta),
      quest(storage->quest) {
  InitializeEntityIndices();
}

// Defined here, where Storage is complete, as unique_ptr needs that to delete it.
Contexts::~Contexts() = default;

std::array<ContextCore*, 5> Contexts::allContexts() const { return {&config, &game, &input, &meta, &quest}; }

void Contexts::Reset() {
  for (ContextCore* context : allContexts()) context->Reset();
}

void Contexts::InitializeEntityIndices() {
  config.AddDeclaredIndices();
  game.AddDeclaredIndices();
  input.AddDeclaredIndices();
  meta.AddDeclaredIndices();
  quest.AddDeclaredIndices();
  // The leading :: reaches the class; inside Contexts the bare name is the string constant.
  game.AddEntityIndex(std::make_unique<::GridElementEntityIndex>(game));
  config.AddEntityIndex(std::make_unique<::TagEntityIndex>(config));
}

GameEntityPtr ContextsExtensions::GetEntityAtGridCell(GameContext& context, int gridId, int layer,
                                                      Vector2Int position) {
  // The cast is unchecked and relies on InitializeEntityIndices having put this very type under
  // the name.
  return static_cast<GridElementEntityIndex&>(context.GetEntityIndex(Contexts::GridElementEntityIndex))
      .GetEntityAtGridCell(gridId, layer, position);
}

ConfigEntities ContextsExtensions::GetEntitiesWithTag(ConfigContext& context, const std::string& tag) {
  return static_cast<TagEntityIndex&>(context.GetEntityIndex(Contexts::TagEntityIndex)).GetEntitiesWithTag(tag);
}
