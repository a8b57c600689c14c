#include "host/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <unordered_map>

#include "base/process_state.h"
#include "host/assets.h"
#include "host/log.h"

namespace {

struct ClipCache : std::unordered_map<std::string, std::shared_ptr<const AudioClip>> {};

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

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::shared_ptr<const AudioClip>& clip = ProcessState<ClipCache>()[path];
  if (clip) return clip;

  const auto file = Assets::Find(path, ".wav");
  if (!file) return nullptr;
  clip = Decode(*file);
  if (!clip) Log::Error(fmt::format("The sound {} cannot be read: {}", path, SDL_GetError()));
  return clip;
}
