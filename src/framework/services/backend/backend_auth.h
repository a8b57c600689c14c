// Signs backend requests: three headers prove that the sender holds the service key, without sending
// it. Make a fresh set for every request.
#pragma once

#include <string>
#include <string_view>

#include "base/reflect.h"

struct AuthHeaders {
  std::string token;
  std::string timestamp;  // Unix time in milliseconds.
  std::string nonce;
};
BOOST_DESCRIBE_STRUCT(AuthHeaders, (), (token, timestamp, nonce))

namespace ZarnBackendAuthService {

inline constexpr int NONCE_LENGTH = 32;
inline constexpr int BCRYPT_COST = 10;

AuthHeaders GetAuthHeaders(const std::string& secretKey);
std::string CreateHashData(const std::string& timestamp, const std::string& nonce, const std::string& secretKey);
std::string CreateToken(const std::string& hashData);

}  // namespace ZarnBackendAuthService

namespace StringUtils {

inline constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each letter comes from the device's entropy.
std::string GetRandomStringWithLength(int length);

}  // namespace StringUtils
