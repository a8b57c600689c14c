// Chance. `Random` is the one generator that gameplay draws from, `RandomGenerator` is for code that wants its own, and
// `Entropy` seeds them all, so a test that fixes the entropy fixes every draw and every new GUID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/vector.h"

// The device's randomness, fit for salts and nonces. Any thread may draw.
namespace Entropy {

uint64_t Next();
std::string Bytes(size_t count);

// Replaces it with a repeatable sequence until released. The shared generator starts over from that sequence.
void Fix(uint64_t seed);
void Release();

}  // namespace Entropy

// A random GUID in its 36-character form.
std::string NewGuid();

// A seedable generator. A copy is its saved state.
class RandomGenerator {
 public:
  RandomGenerator() : state(Entropy::Next()) {}
  explicit RandomGenerator(uint64_t seed) : state(seed) {}

  uint64_t NextBits();
  // In [0, 1).
  double NextDouble();
  // In [0, 1].
  float Value();
  // From `min` up to but not including `max`; `min` when they are equal. Reversed bounds count downward.
  int Range(int min, int max);
  // Both ends included, in either order.
  float Range(float min, float max);

  bool operator==(const RandomGenerator&) const = default;

 private:
  uint64_t state;
};

// The shared generator, for the main thread.
namespace Random {

float Value();
int Range(int min, int max);
float Range(float min, float max);
Vector2 InsideUnitCircle();
Vector2 OnUnitCircle();

void Seed(int seed);
RandomGenerator State();
void SetState(const RandomGenerator& state);

// Seeds the shared generator until the end of the scope, then puts it back as it was. Without a seed it does nothing.
class SeedScope {
 public:
  explicit SeedScope(std::optional<int> seed);
  ~SeedScope();
  SeedScope(const SeedScope&) = delete;
  SeedScope& operator=(const SeedScope&) = delete;

 private:
  std::optional<RandomGenerator> saved;
};

}  // namespace Random
