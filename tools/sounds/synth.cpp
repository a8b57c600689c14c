#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kVibratoRate = 5.5;
constexpr double kPeakCeiling = 0.84;
constexpr int kReflections = 14;

size_t SampleCount(double seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

// What to multiply by at each sample for a value to change by `ratio` over `count` samples.
double StepFactor(double ratio, size_t count) { return std::pow(ratio, 1.0 / static_cast<double>(count)); }

double GlideFactor(double from, double to, size_t count) { return to > 0 ? StepFactor(to / from, count) : 1; }

double SmoothRamp(double progress) { return progress >= 1 ? 1 : progress * progress * (3 - 2 * progress); }

void ApplyEnvelope(Samples& samples, double attack, double decay, double release) {
  const double fall = StepFactor(std::exp(-decay), samples.size());
  double level = 1;
  for (size_t i = 0; i < samples.size(); ++i, level *= fall) {
    const double rise = SmoothRamp(i / (attack * kSampleRate));
    const double fade = SmoothRamp((samples.size() - 1 - i) / (release * kSampleRate));
    samples[i] *= static_cast<float>(level * rise * fade);
  }
}

}  // namespace

double Pitch(std::string_view note) {
  constexpr std::string_view kSemitones = "C D EF G A B";
  const bool altered = note.size() == 3 && (note[1] == '#' || note[1] == 'b');
  if ((note.size() != 2 && !altered) || note[0] < 'A' || note[0] > 'G' || note.back() < '0' || note.back() > '9') {
    throw std::invalid_argument("Not a note: " + std::string(note));
  }

  int semitonesFromA = static_cast<int>(kSemitones.find(note[0])) - static_cast<int>(kSemitones.find('A'));
  if (altered) semitonesFromA += note[1] == '#' ? 1 : -1;
  return 440 * std::exp2(note.back() - '4' + semitonesFromA / 12.0);
}

Samples Tone::Render() const {
  Samples samples(SampleCount(seconds));
  const double glide = GlideFactor(pitch, glideTo, samples.size());
  const double dull = StepFactor(std::exp(-dulling), samples.size());
  double step = kTurn * pitch / kSampleRate;
  double bend = brightness;
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i, step *= glide, bend *= dull) {
    samples[i] = static_cast<float>(std::sin(phase + bend * std::sin(phase * overtone)));
    phase += vibrato > 0 ? step * (1 + vibrato * std::sin(kTurn * kVibratoRate * i / kSampleRate)) : step;
  }
  ApplyEnvelope(samples, attack, decay, release);
  return samples;
}

Samples Noise::Render() const {
  Samples samples(SampleCount(seconds));
  // The engine's raw numbers are the same on every platform; those of the standard distributions are not.
  std::minstd_rand random(static_cast<unsigned>(pitch) + static_cast<unsigned>(samples.size()));
  const double glide = GlideFactor(pitch, glideTo, samples.size());
  double centre = pitch;
  double low = 0;
  double band = 0;
  for (float& sample : samples) {
    // A state-variable filter in the trapezoidal form, which is stable at any pitch.
    const double white = 2.0 * random() / std::minstd_rand::max() - 1;
    const double tuning = std::tan(std::numbers::pi * centre / kSampleRate);
    const double passed = (band + tuning * (white - low)) / (1 + tuning * (tuning + width));
    band = 2 * passed - band;
    low += 2 * tuning * passed;
    // A narrower band lets less through: make up for it, so that gains compare with those of tones.
    sample = static_cast<float>(passed * std::sqrt(width / tuning) * 0.7);
    centre *= glide;
  }
  ApplyEnvelope(samples, attack, decay, release);
  return samples;
}

void Sound::SetLevel(double decibels) {
  const size_t window = SampleCount(0.1);
  double peak = 0;
  double mostEnergy = 0;
  for (const Samples& channel : channels) {
    double energy = 0;
    for (size_t i = 0; i < channel.size(); ++i) {
      energy += channel[i] * channel[i];
      if (i >= window) energy -= channel[i - window] * channel[i - window];
      mostEnergy = std::max(mostEnergy, energy);
      peak = std::max<double>(peak, std::abs(channel[i]));
    }
  }

  const double gain = std::min(std::pow(10, decibels / 20) / std::sqrt(mostEnergy / window), kPeakCeiling / peak);
  for (Samples& channel : channels) {
    for (float& sample : channel) sample *= static_cast<float>(gain);
  }
}

Track::Track(double loopSeconds) : samples(SampleCount(loopSeconds)), loops(true) {}

Track& Track::Add(double at, const Samples& sound, double gain) {
  size_t position = SampleCount(at);
  if (loops) {
    position %= samples.size();
  } else {
    samples.resize(std::max(samples.size(), position + sound.size()));
  }

  for (float sample : sound) {
    samples[position] += static_cast<float>(sample * gain);
    if (++position == samples.size()) position = 0;
  }
  return *this;
}

Track& Track::Reverberate(double seconds, double gain) {
  // The filter runs on past the end until it has died away, or the reflections would stop with a click.
  Samples dull = samples;
  dull.resize(dull.size() + SampleCount(0.005));
  float level = 0;
  for (float& sample : dull) sample = level += 0.3f * (sample - level);

  for (int i = 1; i <= kReflections; ++i) {
    // Uneven spacing keeps the reflections from ringing at a pitch of their own.
    const double progress = std::pow(static_cast<double>(i) / kReflections, std::numbers::sqrt2);
    Add(seconds * progress, dull, (i % 2 == 0 ? gain : -gain) * std::exp(-3 * progress));
  }
  return *this;
}
