// Writes every sound of the game as a 16-bit WAV file below the folder it is given.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "effects.h"
#include "music.h"

namespace {

// Writes the lowest byte first and drops whatever does not fit the width: 16 in four bytes is 10
// 00 00 00 in hexadecimal.
void AppendLittleEndian(std::string& bytes, size_t value, int width) {
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
}

// Needs at least one channel, and all channels as long as the first, which sets the number of
// frames.
std::string EncodeWav(const Sound& sound) {
  constexpr size_t kFormatBytes = 16;
  // What follows the size field before the samples: 4 for "WAVE", 8 + 16 for the format chunk and
  // 8 for the head of the data chunk.
  constexpr size_t kHeaderBytesAfterSize = 36;
  constexpr size_t kUncompressed = 1;
  const size_t frames = sound.channels.front().size();
  const size_t frameBytes = sound.channels.size() * sizeof(int16_t);

  std::string bytes = "RIFF";
  AppendLittleEndian(bytes, kHeaderBytesAfterSize + frames * frameBytes, 4);
  bytes += "WAVEfmt ";
  AppendLittleEndian(bytes, kFormatBytes, 4);
  AppendLittleEndian(bytes, kUncompressed, 2);
  AppendLittleEndian(bytes, sound.channels.size(), 2);
  AppendLittleEndian(bytes, kSampleRate, 4);
  AppendLittleEndian(bytes, kSampleRate * frameBytes, 4);
  AppendLittleEndian(bytes, frameBytes, 2);
  AppendLittleEndian(bytes, 8 * sizeof(int16_t), 2);
  bytes += "data";
  AppendLittleEndian(bytes, frames * frameBytes, 4);
  for (size_t frame = 0; frame < frames; ++frame) {
    // Channels are interleaved, one sample of each per frame.
    for (const Samples& channel : sound.channels) {
      // Expects samples from -1 to 1, so 1 becomes 32767. The cast to unsigned keeps the two's
      // complement bits of negative values.
      AppendLittleEndian(bytes, static_cast<uint16_t>(std::lround(channel[frame] * INT16_MAX)), 2);
    }
  }
  return bytes;
}

void Write(const Sound& sound, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / (sound.path + ".wav");
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps bytes that look like line ends from being translated on Windows.
  std::ofstream file(path, std::ios::binary);
  // Flushed before the check, so errors from buffered output are caught too. A failed open also
  // ends up there.
  file << EncodeWav(sound) << std::flush;
  if (!file) throw std::runtime_error("Cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, 1 a failure while making or writing sounds. Files written
  // before a failure stay in place.
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sounds FOLDER\n");
    return 2;
  }

  try {
    for (const Sound& effect : MakeEffects()) Write(effect, argv[1]);
    Write(MakeHomeMusic(), argv[1]);
    Write(MakeRunMusic(), argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
