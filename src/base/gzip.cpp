/*
 * Compresses and unpacks gzip data in memory through zlib. Both directions set up a stream, hand
 * its release to a guard and let Pump drive it to the end in chunks of 16 KiB. Failures leave as
 * exceptions.
 */
#include "base/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace {

// Adding 16 to the window bits makes zlib use the gzip header and trailer instead of its own.
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// The output grows as it is produced, so a length that the input merely claims costs nothing.
std::string Pump(z_stream& stream, std::string_view input, int (*step)(z_stream*, int), int flush) {
  if (input.size() > std::numeric_limits<uInt>::max()) throw std::runtime_error("gzip: too much data");
  stream.next_in = reinterpret_cast<const Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());

  std::string output;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    char chunk[16 * 1024];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = step(&stream, flush);
    // When the input ends early, inflate can make no progress and returns Z_BUF_ERROR, which ends
    // the loop here.
    if (status != Z_OK && status != Z_STREAM_END) {
      throw std::runtime_error(std::string("gzip: ") + (stream.msg ? stream.msg : "the data is cut short"));
    }
    output.append(chunk, sizeof chunk - stream.avail_out);
  }
  if (stream.avail_in > 0) throw std::runtime_error("gzip: there is data after the end");
  return output;
}

}  // namespace

std::string Gzip::Compress(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  // Made only once the init has succeeded, it frees zlib's state even when Pump throws.
  const StreamCloser closer(&stream, deflateEnd);
  return Pump(stream, bytes, deflate, Z_FINISH);
}

std::string Gzip::Decompress(std::string_view bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) throw std::bad_alloc();
  const StreamCloser closer(&stream, inflateEnd);
  return Pump(stream, bytes, inflate, Z_NO_FLUSH);
}
