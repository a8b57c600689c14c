#include "base/lifetime.h"

#include <stdexcept>

#include "base/reflect.h"

Lifetime Lifetime::OfTracked(const Tracked* object) {
  if (!object) return {};
  if (!object->life.token) object->life.token = new Token;
  return object->life;
}

void Lifetime::Free(Token* token) { delete token; }

Tracked::~Tracked() {
  if (life.token) life.token->alive = false;
}

void Tracked::EndLife() { Lifetime::OfTracked(this).token->alive = false; }

void ThrowNullReference(const std::type_info& pointerType) {
  std::string name = TypeName(pointerType);
  name.pop_back();
  throw std::runtime_error("Followed a null reference to " + name);
}
