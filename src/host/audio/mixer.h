// Sums the playing voices into stereo samples. A sound card pulls the samples on its own thread;
// without one the voices are moved on by the clock, so they start and end just the same.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

class AudioClip;

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;

  // The settings that a group of voices shares. They take effect at once.
  struct Channel {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool paused = false;
  };

  // A channel plays one main voice, which may loop, and any number of one-shots over it.
  enum class Role { Main, OneShot };

  int OpenChannel();
  void CloseChannel(int channel);
  void Configure(int channel, const Channel& settings);

  void Play(int channel, std::shared_ptr<const AudioClip> clip, Role role, float gain = 1);
  void Stop(int channel);
  bool HasVoices(int channel) const;

  // Fills interleaved left and right samples.
  void Render(std::span<float> samples);
  void Skip(float seconds);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    Role role = Role::Main;
    float gain = 1;
    double position = 0;  // In frames of the clip.
  };

  struct Strip {
    int channel = 0;
    Channel settings;
    std::vector<Voice> voices;
  };

  Strip& StripOf(int channel);
  // Moves every voice on, and adds it to the samples unless there are none.
  void Advance(double frames, std::span<float> samples);

  mutable std::mutex mutex;
  std::vector<Strip> strips;
  int nextChannel = 1;
};
