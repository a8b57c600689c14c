// Packs and unpacks runs of bytes as gzip.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/gzip.h"

namespace Compression {

inline std::string Compress(std::string_view data) { return Gzip::Compress(data); }

// Throws when the data is cut short, damaged or not gzip.
inline std::string Decompress(std::string_view data) {
  constexpr size_t kLengthFieldSize = 4;
  if (data.size() < kLengthFieldSize) throw std::invalid_argument("The data is too short to be compressed");
  return Gzip::Decompress(data);
}

}  // namespace Compression
