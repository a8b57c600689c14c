#include "host/audio/audio_output.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "base/process_state.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

constexpr Uint16 kFramesABuffer = 1024;

void FillBuffer(void* mixer, Uint8* bytes, int size) {
  static_cast<Mixer*>(mixer)->Render({reinterpret_cast<float*>(bytes), size / sizeof(float)});
}

}  // namespace

Mixer& AudioOutput::CurrentMixer() { return ProcessState<AudioOutput>().mixer; }

AudioOutput::AudioOutput() {
  if (!Application::IsOnVirtualClock()) OpenDevice();
  if (!device) Host::On(Phase::FrameEnd).Add(this, [this] { mixer.Skip(Time::UnscaledDelta()); });
}

AudioOutput::~AudioOutput() {
  if (!device) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
