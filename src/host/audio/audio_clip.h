// A sound from a .wav asset. Files of 16-bit samples, which is what the game ships, are mapped into
// memory and converted as they are played: the operating system reads a long piece of music from the
// file as it goes, and keeps no copy of it in floats. Other files are decoded whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/vector.h"

class AudioClip {
 public:
  // A file mapped into memory, and where in it the samples are.
  struct Mapping;

  // By asset path, such as "Sounds/UI/Click"; loaded once. Null when it is missing or unreadable, which
  // is logged with the file.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);

  // A sound made in memory.
  AudioClip(std::string name, int sampleRate, std::vector<Vector2> frames);
  AudioClip(const AudioClip&) = delete;
  ~AudioClip();

  // The last piece of the path.
  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  size_t FrameCount() const { return frameCount; }
  // Left and right, from -1 to 1.
  Vector2 Frame(size_t index) const {
    if (!samples) return frames[index];
    constexpr float kPerStep = 1.0f / 32768;
    const int16_t* frame = samples + index * channels;
    return channels == 1 ? Vector2(frame[0] * kPerStep) : Vector2(frame[0], frame[1]) * kPerStep;
  }
  float Length() const { return static_cast<float>(frameCount) / sampleRate; }
  // Asks the system to start reading the first seconds of a mapped file from disk, so that the sound thread
  // finds the samples in memory rather than waiting on the disk for them. Returns at once; nothing to do for
  // a sound in memory.
  void ReadAhead() const;

 private:
  AudioClip(std::string name, int sampleRate, std::unique_ptr<Mapping> mapping);

  std::string name;
  int sampleRate;
  std::vector<Vector2> frames;
  std::unique_ptr<Mapping> mapping;
  // Into the mapped file, when there is one.
  const int16_t* samples = nullptr;
  int channels = 2;
  size_t frameCount = 0;
};
