// The cost of announcing a change, and of a step in which nothing changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "ecs/game.h"
#include "ecs/game_systems.h"
#include "ecs/meta_systems.h"

namespace {

size_t allocations = 0;

struct PositionSink : Tracked, IPositionListener {
  void OnPosition(GameEntity&, Vector3 value) override { last = value; }
  Vector3 last{};
};

void ReplaceAndDeliver(benchmark::State& state) {
  constexpr int kEntities = 2000;
  Contexts contexts;
  GameEventSystems events(contexts);
  std::vector<PositionSink> sinks(kEntities);
  for (PositionSink& sink : sinks) contexts.game.CreateEntity().AddPositionListener(sink);

  const GameEntities entities = contexts.game.GetEntities();
  const auto step = [&] {
    for (GameEntity& entity : entities) entity.ReplacePosition({1, 2, 3});
    events.Execute();
  };
  // The first step adds, and the second fills the pools.
  step();
  step();

  const size_t before = allocations;
  while (state.KeepRunningBatch(kEntities)) step();
  const size_t made = allocations - before;
  state.counters["allocations"] = static_cast<double>(made);
}
BENCHMARK(ReplaceAndDeliver);

void IdleEventStep(benchmark::State& state) {
  Contexts contexts;
  Feature events;
  events.Add<GameEventSystems>(contexts).Add<MetaEventSystems>(contexts);
  for (auto _ : state) {
    events.Execute();
    events.Cleanup();
  }
}
BENCHMARK(IdleEventStep);

}  // namespace

// Counting allocations. Not inlined, or the compiler takes the pairs for a mismatch.
[[gnu::noinline]] void* operator new(size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

BENCHMARK_MAIN();
