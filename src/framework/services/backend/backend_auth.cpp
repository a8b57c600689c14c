/*
 * Builds the headers that sign one request, by joining the key, the time and a random nonce and
 * hashing the result with bcrypt.
 */
#include "framework/services/backend/backend_auth.h"

#include "base/hashes.h"
#include "host/random.h"
#include "host/time.h"

namespace ZarnBackendAuthService {

AuthHeaders GetAuthHeaders(const std::string& secretKey) {
  const std::string timestamp = std::to_string(Time::UtcNow().ToUnixMilliseconds());
  const std::string nonce = StringUtils::GetRandomStringWithLength(NONCE_LENGTH);
  // The timestamp and nonce returned must be the very ones that were hashed, or the receiver could
  // not check the token against them.
  return {CreateToken(CreateHashData(timestamp, nonce, secretKey)), timestamp, nonce};
}

std::string CreateHashData(const std::string& timestamp, const std::string& nonce, const std::string& secretKey) {
  // Key "k", time "1700000000000" and nonce "Ab" give "k_1700000000000_Ab". Order and separators
  // are part of the signature.
  return secretKey + "_" + timestamp + "_" + nonce;
}

std::string CreateToken(const std::string& hashData) {
  constexpr size_t kSaltBytes = 16;
  // The new random salt makes tokens differ even for equal input, so they cannot be compared as
  // plain text.
  return BcryptHash(hashData, BCRYPT_COST, Entropy::Bytes(kSaltBytes));
}

}  // namespace ZarnBackendAuthService

std::string StringUtils::GetRandomStringWithLength(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += LETTERS[Entropy::Next() % LETTERS.size()];
  return text;
}
