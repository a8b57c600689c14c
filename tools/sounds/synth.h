// The building blocks of every sound: tones, filtered noise, and a track to mix them on.
// Times are in seconds, pitches in hertz. Every tone and noise starts and ends at zero, so a mix of them cannot click.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// The pitch of a note such as "A4", "F#3" or "Bb5". Throws on any other text.
double Pitch(std::string_view note);

// A sine wave, coloured by a second one that bends its phase.
struct Tone {
  double pitch = 440;
  double glideTo = 0;  // The pitch at the end; 0 holds the first.
  double seconds = 0.2;
  double attack = 0.004;
  double decay = 4;  // The level falls by a factor of e this many times over the whole length.
  double release = 0.03;
  double brightness = 0;  // How far the phase is bent, in radians.
  double overtone = 1;    // The bending wave's pitch as a multiple: whole is reedy, anything else rings like metal.
  double dulling = 0;     // The decay of the brightness.
  double vibrato = 0;     // As a fraction of the pitch.

  Samples Render() const;
};

// A band of noise around a pitch.
struct Noise {
  double pitch = 1000;
  double glideTo = 0;
  double seconds = 0.2;
  double attack = 0.003;
  double decay = 4;
  double release = 0.03;
  double width = 1;  // 0.2 whistles, 1.5 rushes.

  Samples Render() const;
};

// A finished sound: its path below Sounds/ without the extension, and one or two channels of equal length.
struct Sound {
  std::string path;
  std::vector<Samples> channels;

  // Scales the sound so that its loudest tenth of a second has this RMS level, or less where its peak would clip.
  void SetLevel(double decibels);
};

class Track {
 public:
  // A track that grows to hold whatever is added.
  Track() = default;
  // A loop: whatever rings past its end is heard at its start, so it has no seam.
  explicit Track(double loopSeconds);

  Track& Add(double at, const Samples& sound, double gain = 1);
  Track& Add(double at, const Tone& tone, double gain = 1) { return Add(at, tone.Render(), gain); }
  Track& Add(double at, const Noise& noise, double gain = 1) { return Add(at, noise.Render(), gain); }

  // Adds the dull reflections of a cave, the last of them after `seconds`.
  Track& Reverberate(double seconds, double gain);

  const Samples& Mix() const { return samples; }

 private:
  Samples samples;
  bool loops = false;
};
