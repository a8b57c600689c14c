/*
 * Loads each sound file in the built folder and checks every channel for length, loudness and
 * clean ends. Files in a "Music" folder are treated as loops, whose end must run on into their
 * start; the others are effects, which must begin and end near silence.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using Channel = std::vector<double>;

// Empty when the file fails to load; sampleRate is then left as it was. Samples are interleaved,
// so in stereo 0, 2, 4 go to the first channel. 16384 becomes 0.5.
std::vector<Channel> ReadChannels(const std::filesystem::path& path, int& sampleRate) {
  SDL_AudioSpec format;
  Uint8* bytes = nullptr;
  Uint32 size = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &size)) return {};

  sampleRate = format.freq;
  std::vector<Channel> channels(format.channels);
  const auto* samples = reinterpret_cast<const Sint16*>(bytes);
  for (size_t i = 0; i < size / sizeof(Sint16); ++i) channels[i % channels.size()].push_back(samples[i] / 32768.0);
  SDL_FreeWAV(bytes);
  return channels;
}

// A click is a step far larger than the steps just before it.
void ExpectSeamless(const Channel& loop) {
  double largestStep = 0;
  // Needs more than 200 samples, which the caller's length check ensures.
  for (size_t i = loop.size() - 200; i < loop.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
  }
  EXPECT_GT(largestStep, 0) << "the loop falls silent before its end";
  EXPECT_LE(std::abs(loop.front() - loop.back()), 1.5 * largestStep);
}

TEST(BuiltSounds, AreAudibleAndNeitherClipNorClick) {
  int loops = 0;
  int effects = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(SOUNDS_FOLDER)) {
    if (!file.is_regular_file()) continue;
    SCOPED_TRACE(file.path());
    const bool isLoop = file.path().parent_path().filename() == "Music";
    ++(isLoop ? loops : effects);

    int sampleRate = 0;
    const std::vector<Channel> channels = ReadChannels(file.path(), sampleRate);
    ASSERT_FALSE(channels.empty()) << SDL_GetError();
    for (const Channel& channel : channels) {
      ASSERT_GT(channel.size(), sampleRate * (isLoop ? 30 : 0.05));
      // The peak is the larger swing to either side: -0.7 and 0.5 give 0.7.
      const auto [lowest, highest] = std::ranges::minmax(channel);
      EXPECT_GT(std::max(-lowest, highest), 0.1);
      EXPECT_LT(std::max(-lowest, highest), 0.9);
      if (isLoop) {
        ExpectSeamless(channel);
      } else {
        EXPECT_NEAR(channel.front(), 0, 0.001);
        EXPECT_NEAR(channel.back(), 0, 0.001);
      }
    }
  }
  EXPECT_EQ(loops, 2);
  EXPECT_GT(effects, 0);
}

}  // namespace
