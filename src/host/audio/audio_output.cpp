#include "host/audio/audio_output.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "base/process_state.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

constexpr Uint16 kFramesABuffer = 1024;
// A device closes within a buffer or two.
constexpr auto kLongestClose = std::chrono::seconds(2);

void FillBuffer(void* mixer, Uint8* bytes, int size) {
  static_cast<Mixer*>(mixer)->Render({reinterpret_cast<float*>(bytes), size / sizeof(float)});
}

}  // namespace

Mixer& AudioOutput::CurrentMixer() { return ProcessState<AudioOutput>().mixer; }

AudioOutput::AudioOutput() {
  if (!Application::IsOnVirtualClock()) OpenDevice();
  if (!device) Host::On(Phase::FrameEnd).Add(this, [this] { mixer.Skip(Time::UnscaledDelta()); });
}

// SDL closes a device by waiting for its audio thread, which a sound card or sound server that has
// stopped taking samples holds in its write for good. The game, saved by then, would never end, and
// would hold its data folder against every next start. Paused first, the device no longer asks the
// mixer for samples, so it can be left to close whenever it comes free.
AudioOutput::~AudioOutput() {
  if (!device) return;
  SDL_PauseAudioDevice(device, 1);
  auto closed = std::make_shared<std::promise<void>>();
  std::future<void> hasClosed = closed->get_future();
  std::thread([device = device, closed] {
    SDL_CloseAudioDevice(device);
    closed->set_value();
  }).detach();
  if (hasClosed.wait_for(kLongestClose) == std::future_status::ready) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Log::Warning("The sound device takes no more sound and does not close; the game ends without it");
}

void AudioOutput::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = Mixer::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kFramesABuffer;
  wanted.callback = FillBuffer;
  wanted.userdata = &mixer;

  const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (hasDriver) device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device) return SDL_PauseAudioDevice(device, 0);

  Log::Info(fmt::format("Playing without sound: {}", SDL_GetError()));
  if (hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
