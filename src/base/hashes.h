// Digests and encodings. Here as everywhere, a run of bytes is a std::string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<uint8_t, 16> Md5(std::string_view bytes);

// The standard alphabet, padded, on one line. Decoding skips white space and throws std::invalid_argument.
std::string ToBase64(std::string_view bytes);
std::string FromBase64(std::string_view text);

// The 60-character text of bcrypt version 2a. The salt is 16 random bytes.
std::string BcryptHash(const std::string& secret, int cost, std::string_view salt);
bool BcryptVerify(const std::string& secret, const std::string& hash);

// The bytes, in order, as lower-case hexadecimal digits in groups of 8-4-4-4-12.
std::string GuidText(const std::array<uint8_t, 16>& bytes);
