#include "host/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>

#include "base/process_state.h"
#include "host/assets.h"
#include "host/log.h"

struct AudioClip::Mapping {
  Mapping(void* start, size_t size) : start(start), size(size) {}
  Mapping(const Mapping&) = delete;
  ~Mapping() { munmap(start, size); }

  void* start;
  size_t size;
  // Where the samples begin, and what they are.
  size_t dataOffset = 0;
  size_t dataSize = 0;
  int channels = 0;
  int sampleRate = 0;
};

namespace {

// What a sound asks to be read when it starts.
constexpr size_t kSecondsReadAhead = 4;

struct ClipCache : std::unordered_map<std::string, std::shared_ptr<const AudioClip>> {};

constexpr uint16_t kPlainSamples = 1;
constexpr uint16_t kBitsMapped = 16;

uint32_t Read32(std::span<const std::byte> bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | std::to_integer<uint32_t>(bytes[at + i]);
  return value;
}

uint16_t Read16(std::span<const std::byte> bytes, size_t at) {
  return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) | std::to_integer<uint16_t>(bytes[at + 1]) << 8);
}

bool HasTag(std::span<const std::byte> bytes, size_t at, const char (&tag)[5]) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Finds the format and the samples of a RIFF wave file. Whatever is not one channel or two of plain
// 16-bit samples is left to SDL, which decodes every kind.
bool ReadLayout(std::span<const std::byte> bytes, AudioClip::Mapping& layout) {
  constexpr size_t kHeader = 12, kChunkHeader = 8, kShortestFormat = 16;
  if (bytes.size() < kHeader || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return false;

  bool hasFormat = false, hasData = false;
  size_t dataSize = 0;
  for (size_t at = kHeader; at + kChunkHeader <= bytes.size() && !(hasFormat && hasData);) {
    const size_t size = Read32(bytes, at + 4), body = at + kChunkHeader;
    if (size > bytes.size() - body) return false;
    if (HasTag(bytes, at, "fmt ")) {
      if (size < kShortestFormat) return false;
      layout.channels = Read16(bytes, body + 2);
      layout.sampleRate = static_cast<int>(Read32(bytes, body + 4));
      const bool isMapped = Read16(bytes, body) == kPlainSamples && Read16(bytes, body + 14) == kBitsMapped &&
                            (layout.channels == 1 || layout.channels == 2) && layout.sampleRate > 0 &&
                            Read16(bytes, body + 12) == layout.channels * sizeof(int16_t);
      if (!isMapped) return false;
      hasFormat = true;
    } else if (HasTag(bytes, at, "data") && !hasData) {
      // Writers put the format first, but the order is free.
      layout.dataOffset = body;
      dataSize = size;
      hasData = true;
    }
    // Chunks are padded to an even length.
    at = body + size + size % 2;
  }
  if (!hasFormat || !hasData) return false;
  layout.dataSize = dataSize - dataSize % (layout.channels * sizeof(int16_t));
  return true;
}

std::unique_ptr<AudioClip::Mapping> Map(const std::filesystem::path& file) {
  // Samples are read in place, as the processor holds them.
  if constexpr (std::endian::native != std::endian::little) return nullptr;

  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  void* start = MAP_FAILED;
  if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
    start = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
  }
  close(descriptor);
  if (start == MAP_FAILED) return nullptr;

  auto mapping = std::make_unique<AudioClip::Mapping>(start, static_cast<size_t>(status.st_size));
  if (!ReadLayout({static_cast<const std::byte*>(start), mapping->size}, *mapping)) return nullptr;
  madvise(start, mapping->size, MADV_SEQUENTIAL);
  return mapping;
}

std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file) {
  SDL_AudioSpec format;
  Uint8* bytes = nullptr;
  Uint32 size = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &bytes, &size)) return nullptr;
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> ownedBytes(bytes, SDL_FreeWAV);

  const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, 2, format.freq),
      SDL_FreeAudioStream);
  if (!stream || SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(size)) != 0) return nullptr;
  SDL_AudioStreamFlush(stream.get());

  std::vector<Vector2> frames(SDL_AudioStreamAvailable(stream.get()) / sizeof(Vector2));
  SDL_AudioStreamGet(stream.get(), frames.data(), static_cast<int>(frames.size() * sizeof(Vector2)));
  return std::make_shared<AudioClip>(file.stem().string(), format.freq, std::move(frames));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<Vector2> frames)
    : name(std::move(name)), sampleRate(sampleRate), frames(std::move(frames)), frameCount(this->frames.size()) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::unique_ptr<Mapping> mapping)
    : name(std::move(name)), sampleRate(sampleRate), mapping(std::move(mapping)) {
  samples =
      reinterpret_cast<const int16_t*>(static_cast<const std::byte*>(this->mapping->start) + this->mapping->dataOffset);
  channels = this->mapping->channels;
  frameCount = this->mapping->dataSize / (channels * sizeof(int16_t));
}

AudioClip::~AudioClip() = default;

void AudioClip::ReadAhead() const {
  if (!mapping) return;
  // Asking for a whole piece of music costs the asking frame a walk over every page of it, cached or not;
  // the beginning is enough, since the mapping is marked as read in order and the system reads on ahead
  // of the sound thread from there.
  const size_t head = mapping->dataOffset + static_cast<size_t>(mapping->sampleRate) * mapping->channels *
                                                sizeof(int16_t) * kSecondsReadAhead;
  madvise(mapping->start, std::min(head, mapping->size), MADV_WILLNEED);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::shared_ptr<const AudioClip>& clip = ProcessState<ClipCache>()[path];
  if (clip) return clip;

  const auto file = Assets::Find(path, ".wav");
  if (!file) {
    Log::Error(fmt::format("The sound {}.wav is missing", path));
    return nullptr;
  }
  if (std::unique_ptr<Mapping> mapping = Map(*file)) {
    const int rate = mapping->sampleRate;
    clip = std::shared_ptr<const AudioClip>(new AudioClip(file->stem().string(), rate, std::move(mapping)));
    return clip;
  }
  clip = Decode(*file);
  if (!clip) Log::Error(fmt::format("The sound {} cannot be read: {}", path, SDL_GetError()));
  return clip;
}
