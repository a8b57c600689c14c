// The gzip format, in memory.
#pragma once

#include <string>
#include <string_view>

namespace Gzip {

std::string Compress(std::string_view bytes);
// Throws std::runtime_error when the data is not gzip, is cut short, or fails its checksum or length.
std::string Decompress(std::string_view bytes);

}  // namespace Gzip
