#include "base/lifetime.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "base/reflect.h"

Lifetime::Token* Lifetime::spareTokens = nullptr;
int Lifetime::spareTokenCount = 0;

namespace {

// The thread that loads the program, which is the one that runs the game. Tokens of other threads
// come from the heap and go back to it, so that the spare list needs no lock.
const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

Lifetime Lifetime::OfTracked(const Tracked* object) {
  if (!object) return {};
  if (!object->life.token) object->life.token = TakeToken();
  return object->life;
}

Lifetime::Token* Lifetime::TakeToken() {
  if (std::this_thread::get_id() != kMainThread || !spareTokens) return new Token;
  Token* const token = std::exchange(spareTokens, spareTokens->next);
  --spareTokenCount;
  *token = Token();
  return token;
}

void Lifetime::Free(Token* token) {
  if (std::this_thread::get_id() != kMainThread) {
    delete token;
    return;
  }
  token->next = spareTokens;
  spareTokens = token;
  ++spareTokenCount;
}

bool Lifetime::PrepareSpare(int count, std::chrono::steady_clock::time_point deadline) {
  if (std::this_thread::get_id() != kMainThread) return true;
  // A clock read costs more than a token, so look at it every so many.
  constexpr int kMadeBetweenLooks = 64;
  for (int made = 0; spareTokenCount < count; ++made) {
    if (made % kMadeBetweenLooks == 0 && std::chrono::steady_clock::now() >= deadline) return false;
    Free(new Token);
  }
  return true;
}

Tracked::~Tracked() {
  if (life.token) life.token->alive = false;
}

void Tracked::EndLife() { Lifetime::OfTracked(this).token->alive = false; }

void ThrowNullReference(const std::type_info& pointerType) {
  std::string name = TypeName(pointerType);
  name.pop_back();
  throw std::runtime_error("Followed a null reference to " + name);
}
