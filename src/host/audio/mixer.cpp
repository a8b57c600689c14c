/*
 * Keeps one strip of settings and voices for each open channel and moves them all on in Advance,
 * which both Render and Skip go through. Render adds the voices to a cleared buffer and then
 * limits the sum; Skip passes no buffer, so positions move and voices end without any sound being
 * made. One mutex guards the strips, because the sound thread renders while other threads change
 * them.
 */
#include "host/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/math.h"
#include "host/audio/audio_clip.h"

namespace {

constexpr size_t kMostVoicesAChannel = 24;
constexpr float kLowestPitch = 0.05f;
constexpr float kHighestPitch = 4;

// Leaves quiet sound alone and bends the rest under 1, so a pile of effects does not crackle.
float Limit(float sample) {
  // A sample of 1.0 is 0.2 over the knee and comes out as 0.8 + 0.2 * tanh(1), about 0.95.
  constexpr float kKnee = 0.8f;
  const float excess = std::abs(sample) - kKnee;
  return excess <= 0 ? sample : std::copysign(kKnee + (1 - kKnee) * std::tanh(excess / (1 - kKnee)), sample);
}

// The position is a copy; Advance moves the voice's own position by the same step afterwards.
void AddClip(const AudioClip& clip, double position, double step, bool loops, float gain, std::span<float> samples) {
  const size_t count = clip.FrameCount();
  const double length = static_cast<double>(count);
  for (size_t at = 0; at + 1 < samples.size(); at += 2, position += step) {
    if (position >= length) {
      if (!loops) return;
      position = std::fmod(position, length);
    }
    const auto index = static_cast<size_t>(position);
    // Position 2.25 blends a quarter of frame 3 into frame 2. Past the last frame a loop blends
    // into its first one, so the seam does not click.
    const Vector2 next = index + 1 < count ? clip.Frame(index + 1) : loops ? clip.Frame(0) : Vector2{};
    const Vector2 frame = LerpUnclamped(clip.Frame(index), next, static_cast<float>(position - index)) * gain;
    samples[at] += frame.x;
    samples[at + 1] += frame.y;
  }
}

}  // namespace

int Mixer::OpenChannel() {
  const std::lock_guard lock(mutex);
  strips.emplace_back().channel = nextChannel;
  return nextChannel++;
}

void Mixer::CloseChannel(int channel) {
  const std::lock_guard lock(mutex);
  std::erase_if(strips, [&](const Strip& strip) { return strip.channel == channel; });
}

void Mixer::Configure(int channel, const Channel& settings) {
  const std::lock_guard lock(mutex);
  StripOf(channel).settings = settings;
}

void Mixer::Play(int channel, std::shared_ptr<const AudioClip> clip, Role role, float gain) {
  const std::lock_guard lock(mutex);
  std::vector<Voice>& voices = StripOf(channel).voices;
  // This comes before the check for a missing clip, so playing nothing as the main voice still
  // ends the old one.
  if (role == Role::Main) std::erase_if(voices, [](const Voice& voice) { return voice.role == Role::Main; });
  if (!clip || clip->FrameCount() == 0) return;

  // Drops the oldest one-shot. There is one to find, because a channel holds at most one main
  // voice.
  if (voices.size() >= kMostVoicesAChannel) voices.erase(std::ranges::find(voices, Role::OneShot, &Voice::role));
  voices.push_back({std::move(clip), role, gain});
}

void Mixer::Stop(int channel) {
  const std::lock_guard lock(mutex);
  StripOf(channel).voices.clear();
}

bool Mixer::HasVoices(int channel) const {
  const std::lock_guard lock(mutex);
  return std::ranges::any_of(strips,
                             [&](const Strip& strip) { return strip.channel == channel && !strip.voices.empty(); });
}

void Mixer::Render(std::span<float> samples) {
  std::ranges::fill(samples, 0.0f);
  Advance(static_cast<double>(samples.size() / 2), samples);
  for (float& sample : samples) sample = Limit(sample);
}

void Mixer::Skip(float seconds) { Advance(static_cast<double>(seconds) * kSampleRate, {}); }

// The caller must hold the mutex, and the reference lasts only until the strips change.
Mixer::Strip& Mixer::StripOf(int channel) {
  const auto strip = std::ranges::find(strips, channel, &Strip::channel);
  if (strip == strips.end()) throw std::out_of_range("The audio channel is not open.");
  return *strip;
}

void Mixer::Advance(double frames, std::span<float> samples) {
  const std::lock_guard lock(mutex);
  for (Strip& strip : strips) {
    const Channel& settings = strip.settings;
    if (settings.paused) continue;

    // Written so that a pitch that is not a number counts as the lowest.
    const double pitch = settings.pitch > kLowestPitch ? std::min(settings.pitch, kHighestPitch) : kLowestPitch;
    for (Voice& voice : strip.voices) {
      const double length = static_cast<double>(voice.clip->FrameCount());
      // Clip frames for each output frame: a clip at 22050 Hz with pitch 2 gives a step of 1.
      const double step = pitch * voice.clip->SampleRate() / kSampleRate;
      const bool loops = settings.loop && voice.role == Role::Main;
      const float gain = settings.mute ? 0 : Clamp01(settings.volume) * voice.gain;
      if (gain > 0) AddClip(*voice.clip, voice.position, step, loops, gain, samples);

      voice.position += step * frames;
      // Wrapping keeps a looping voice below its length, so the erase below does not take it. Play
      // refuses empty clips, so the length is not zero.
      if (loops) voice.position = std::fmod(voice.position, length);
    }
    std::erase_if(strip.voices, [](const Voice& voice) { return voice.position >= voice.clip->FrameCount(); });
  }
}
