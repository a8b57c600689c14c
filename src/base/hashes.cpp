/*
 * Wraps OpenSSL, the crypt library and Boost for digests, Base64, bcrypt and GUID text. Hashing
 * and verifying share Crypt, which reports failure as an empty string: BcryptHash turns that into
 * an exception, BcryptVerify into false.
 */
#include "base/hashes.h"

#include <crypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <boost/uuid/uuid_io.hpp>
#include <memory>
#include <stdexcept>

#include "base/text.h"

namespace {

const unsigned char* Unsigned(const char* bytes) { return reinterpret_cast<const unsigned char*>(bytes); }
unsigned char* Unsigned(char* bytes) { return reinterpret_cast<unsigned char*>(bytes); }

// Empty when the setting is malformed.
std::string Crypt(const std::string& secret, const char* setting) {
  const auto workspace = std::make_unique<crypt_data>();
  const char* hash = crypt_rn(secret.c_str(), setting, workspace.get(), sizeof(crypt_data));
  // The hash lies inside the workspace, so it is copied into the result before that is freed.
  return hash ? hash : "";
}

}  // namespace

std::array<uint8_t, 16> Md5(std::string_view bytes) {
  std::array<uint8_t, 16> digest{};
  if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
    throw std::runtime_error("MD5 is not available");
  }
  return digest;
}

std::string ToBase64(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus one for the zero that
  // EVP_EncodeBlock appends: 5 bytes need 2 * 4 + 1 = 9, and the resize cuts that to 8.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Unsigned(text.data()), Unsigned(bytes.data()), static_cast<int>(bytes.size())));
  return text;
}

std::string FromBase64(std::string_view text) {
  const std::string packed = Text::Join(Text::SplitWords(text), "");
  // Counts from the first '=' to the end, so "TW=u" has 2 and fails the ends_with test below.
  const size_t padding = packed.size() - std::min(packed.find('='), packed.size());
  std::string bytes(packed.size(), '\0');
  const int size = EVP_DecodeBlock(Unsigned(bytes.data()), Unsigned(packed.data()), static_cast<int>(packed.size()));
  if (size != std::ssize(packed) / 4 * 3 || packed.size() % 4 != 0 || padding > 2 ||
      !packed.ends_with(std::string(padding, '='))) {
    throw std::invalid_argument("The text is not Base64");
  }
  // EVP_DecodeBlock counts padding as zero bytes: "TWE=" gives 3, and one '=' taken off leaves 2.
  bytes.resize(size - padding);
  return bytes;
}

std::string BcryptHash(const std::string& secret, int cost, std::string_view salt) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$2a$", cost, salt.data(), static_cast<int>(salt.size()), setting, sizeof setting)) {
    throw std::invalid_argument("bcrypt needs 16 bytes of salt and a cost from 4 to 31");
  }
  std::string hash = Crypt(secret, setting);
  if (hash.empty()) throw std::runtime_error("bcrypt failed");
  return hash;
}

bool BcryptVerify(const std::string& secret, const std::string& hash) {
  // crypt picks the algorithm by this prefix, so other schemes are refused here.
  if (!hash.starts_with("$2")) return false;
  // The stored hash serves as the setting, because it carries the cost and salt.
  const std::string computed = Crypt(secret, hash.c_str());
  // Equal sizes keep the comparison inside both strings, and CRYPTO_memcmp takes the same time
  // wherever they differ.
  return computed.size() == hash.size() && CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
}

std::string GuidText(const std::array<uint8_t, 16>& bytes) {
  boost::uuids::uuid guid;
  std::ranges::copy(bytes, guid.begin());
  return to_string(guid);
}
