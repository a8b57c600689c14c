// A sound, decoded into memory from a .wav asset.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/vector.h"

class AudioClip {
 public:
  // By asset path, such as "Sounds/UI/Click"; loaded once. Null when it is missing or unreadable.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);

  AudioClip(std::string name, int sampleRate, std::vector<Vector2> frames)
      : name(std::move(name)), sampleRate(sampleRate), frames(std::move(frames)) {}

  // The last piece of the path.
  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  // Left and right, from -1 to 1.
  const std::vector<Vector2>& Frames() const { return frames; }
  float Length() const { return static_cast<float>(frames.size()) / sampleRate; }

 private:
  std::string name;
  int sampleRate;
  std::vector<Vector2> frames;
};
