// The mixer of this run of the application, and the sound card that plays it. On a virtual clock, or
// when no device opens, the frames move the mixer on and nothing is heard.
#pragma once

#include <cstdint>

#include "base/lifetime.h"
#include "host/audio/mixer.h"

class AudioOutput : public Tracked {
 public:
  static Mixer& CurrentMixer();

  AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  ~AudioOutput() override;

 private:
  void OpenDevice();

  Mixer mixer;
  uint32_t device = 0;
};
