/*
 * Checks digests, Base64, bcrypt and gzip against fixed texts and round trips, and expects
 * malformed Base64 or gzip input to throw.
 */
#include <gtest/gtest.h>

#include "base/gzip.h"
#include "base/hashes.h"

TEST(Hashes, MatchPublishedValues) {
  // The digest bytes keep their order; the first three groups are not byte-swapped as in some GUID
  // layouts.
  EXPECT_EQ(GuidText(Md5("abc")), "90015098-3cd2-4fb0-d696-3f7d28e17f72");
  EXPECT_EQ(ToBase64("fooba"), "Zm9vYmE=");
  EXPECT_EQ(FromBase64("Zm9v\nYg=="), "foob");
  EXPECT_EQ(FromBase64(""), "");
  for (const char* text : {"Zm9", "Zm=v", "Zm9!", "===="})
    EXPECT_THROW(FromBase64(text), std::invalid_argument) << text;
}

TEST(Hashes, BcryptVerifiesOnlyItsOwnSecret) {
  const std::string hash = BcryptHash("secret", 4, "0123456789abcdef");
  EXPECT_EQ(hash.size(), 60u);
  EXPECT_TRUE(hash.starts_with("$2a$04$"));
  EXPECT_TRUE(BcryptVerify("secret", hash));
  EXPECT_FALSE(BcryptVerify("Secret", hash));
  EXPECT_FALSE(BcryptVerify("", ""));
}

TEST(Gzip, RestoresLargeDataAndRejectsDamagedData) {
  std::string data;
  for (int i = 0; i < 50'000; ++i) data += std::to_string(i * 7919);
  std::string packed = Gzip::Compress(data);
  EXPECT_TRUE(Gzip::Decompress(packed) == data);
  EXPECT_EQ(Gzip::Decompress(Gzip::Compress("")), "");

  EXPECT_THROW(Gzip::Decompress(packed.substr(0, packed.size() / 2)), std::runtime_error);
  EXPECT_THROW(Gzip::Decompress("plain text"), std::runtime_error);
  // A gzip stream ends with the uncompressed size, low byte first. This data is far below 16 MB,
  // so the last byte was zero and 0x7f makes the size disagree.
  packed.back() = '\x7f';
  EXPECT_THROW(Gzip::Decompress(packed), std::runtime_error);
}
