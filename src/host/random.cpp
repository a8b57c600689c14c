#include "host/random.h"

#include <openssl/rand.h>

#include <array>
#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "base/hashes.h"

namespace {

std::mutex entropyMutex;
std::optional<RandomGenerator> fixedEntropy;
std::optional<RandomGenerator> sharedGenerator;
// The device's entropy, drawn a few thousand bytes at a time: a draw costs about as much for one word as
// for hundreds, and a new mine gives each of its first rocks a GUID in one frame.
std::array<uint64_t, 512> drawnWords;
size_t wordsUsed = drawnWords.size();

RandomGenerator& Shared() {
  if (!sharedGenerator) sharedGenerator.emplace();
  return *sharedGenerator;
}

void ReplaceEntropy(std::optional<RandomGenerator> source) {
  const std::lock_guard lock(entropyMutex);
  fixedEntropy = source;
  sharedGenerator.reset();
  wordsUsed = drawnWords.size();
}

}  // namespace

uint64_t Entropy::Next() {
  const std::lock_guard lock(entropyMutex);
  if (fixedEntropy) return fixedEntropy->NextBits();
  if (wordsUsed == drawnWords.size()) {
    std::array<unsigned char, sizeof(drawnWords)> bytes;
    if (RAND_bytes(bytes.data(), bytes.size()) != 1) throw std::runtime_error("The device gives no entropy");
    drawnWords = std::bit_cast<decltype(drawnWords)>(bytes);
    wordsUsed = 0;
  }
  // A word handed out may be a salt or a password: none stays behind to be read again.
  return std::exchange(drawnWords[wordsUsed++], 0);
}

std::string Entropy::Bytes(size_t count) {
  std::string bytes;
  while (bytes.size() < count) {
    const auto chunk = std::bit_cast<std::array<char, 8>>(Next());
    bytes.append(chunk.data(), chunk.size());
  }
  bytes.resize(count);
  return bytes;
}

void Entropy::Fix(uint64_t seed) { ReplaceEntropy(RandomGenerator(seed)); }
void Entropy::Release() { ReplaceEntropy(std::nullopt); }

std::string NewGuid() {
  auto bytes = std::bit_cast<std::array<uint8_t, 16>>(std::array{Entropy::Next(), Entropy::Next()});
  // The version and variant bits that mark a GUID as random.
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  return GuidText(bytes);
}

// SplitMix64: its state is one word, and neighbouring seeds give unrelated sequences.
uint64_t RandomGenerator::NextBits() {
  uint64_t bits = state += 0x9e3779b97f4a7c15;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
  return bits ^ (bits >> 31);
}

double RandomGenerator::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

float RandomGenerator::Value() { return static_cast<float>(NextBits() >> 40) / 0xffffff; }

int RandomGenerator::Range(int min, int max) {
  if (min == max) return min;
  const int64_t span = int64_t{max} - min;
  const auto steps = static_cast<int64_t>(NextBits() % static_cast<uint64_t>(std::abs(span)));
  return static_cast<int>(span > 0 ? min + steps : min - steps);
}

float RandomGenerator::Range(float min, float max) { return std::lerp(min, max, Value()); }

namespace Random {

float Value() { return Shared().Value(); }
int Range(int min, int max) { return Shared().Range(min, max); }
float Range(float min, float max) { return Shared().Range(min, max); }

Vector2 InsideUnitCircle() {
  const float radius = std::sqrt(Value());
  return OnUnitCircle() * radius;
}

Vector2 OnUnitCircle() {
  const float angle = Range(0.0f, 2 * std::numbers::pi_v<float>);
  return {std::cos(angle), std::sin(angle)};
}

void Seed(int seed) { SetState(RandomGenerator(seed)); }
RandomGenerator State() { return Shared(); }
void SetState(const RandomGenerator& state) { sharedGenerator = state; }

SeedScope::SeedScope(std::optional<int> seed) {
  if (!seed) return;
  saved = State();
  Seed(*seed);
}

SeedScope::~SeedScope() {
  if (saved) SetState(*saved);
}

}  // namespace Random
