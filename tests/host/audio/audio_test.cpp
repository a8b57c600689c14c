/*
 * Checks the mixing of sounds, their timing without a device, the reading of wave files, and the
 * shutdown of an output whose device is stuck. The mixing tests use clips of one constant level
 * and pull single frames from the current mixer, so each expected sample can be worked out by
 * hand.
 */
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <thread>

#include "host/audio/audio_output.h"
#include "host/audio/audio_source.h"
#include "host/time.h"
#include "support/host/host_test.h"

namespace {

// Holds the same level on both channels for the whole clip. At 1000 frames a second, 0.1 seconds
// are 100 frames.
std::shared_ptr<const AudioClip> Steady(float level, float seconds) {
  constexpr int kRate = 1000;
  return std::make_shared<AudioClip>("steady", kRate,
                                     std::vector(static_cast<size_t>(seconds * kRate), Vector2(level)));
}

// Renders one stereo frame, as a device would ask for it, and returns its first channel. Rendering
// goes through the shared mixer, so everything that plays is part of the sum.
float NextSample() {
  std::array<float, 2> frame;
  AudioOutput::CurrentMixer().Render(frame);
  return frame[0];
}

class AudioTest : public HostTest {
 protected:
  AudioSource& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioTest, OneShotsAddUpUnderTheSourcesVolumeAndNeverClip) {
  source.SetVolume(0.5f);
  source.PlayOneShot(Steady(0.4f, 1));
  source.PlayOneShot(Steady(0.4f, 1), 0.5f);
  // 0.5 · 0.4 + 0.5 · 0.4 · 0.5 = 0.3: the source's volume multiplies each shot's own.
  EXPECT_FLOAT_EQ(NextSample(), 0.3f);

  source.SetMuted(true);
  EXPECT_EQ(NextSample(), 0);
  // Muting silences the sound but does not end it.
  EXPECT_TRUE(source.IsPlaying());

  source.SetMuted(false);
  for (int i = 0; i < 50; ++i) source.PlayOneShot(Steady(1, 1));
  // The plain sum would be far above 1. The tolerance accepts 0.979 to 1.001, so the mixer has to
  // hold it at full level.
  EXPECT_NEAR(NextSample(), 0.99f, 0.011f);
}

TEST_F(AudioTest, WithoutADeviceSoundsLastTheirLengthOverTheirPitch) {
  // Sounds must run on while the game's time stands still.
  Time::SetScale(0);
  source.SetPitch(2);
  source.PlayOneShot(Steady(0.5f, 1));
  // One second at pitch 2 lasts half a second, or 30 frames; 28 fall short of it and 32 go past
  // it.
  RunFrames(28);
  EXPECT_TRUE(source.IsPlaying());
  RunFrames(4);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ALoopPlaysOnAndFallsSilentWhilePaused) {
  source.SetClip(Steady(0.5f, 0.1f));
  source.SetLooping(true);
  source.Play();
  // A second Play must not add a second voice, or the sample below would be 1 instead of 0.5.
  source.Play();
  // Far longer than the clip of 0.1 seconds, so only looping keeps it audible.
  RunFrames(100);
  EXPECT_FLOAT_EQ(NextSample(), 0.5f);

  host->SetPaused(true);
  EXPECT_EQ(NextSample(), 0);
  host->SetPaused(false);
  EXPECT_FLOAT_EQ(NextSample(), 0.5f);
  source.Object().SetActive(false);
  EXPECT_EQ(NextSample(), 0);
}

TEST_F(AudioTest, LoadsWaveFilesAndRejectsOthers) {
  constexpr char kTwoMonoSamples[] =
      "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\4\0\0\0\0\x40\0\xc0";
  // The bytes contain zeros, so the length is given explicitly; the 1 taken off is the literal's
  // closing zero.
  WriteAsset("Sounds/Blip.wav", {kTwoMonoSamples, sizeof kTwoMonoSamples - 1});
  WriteAsset("Sounds/Broken.wav", "RIFF");

  const auto clip = AudioClip::Load("Sounds/Blip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Blip");
  EXPECT_EQ(clip->SampleRate(), 8000);
  ASSERT_EQ(clip->FrameCount(), 2u);
  EXPECT_EQ(clip->Frame(0), Vector2(0.5f));
  EXPECT_EQ(clip->Frame(1), Vector2(-0.5f));
  // A missing and a malformed file both give an empty result and one error line each, not an
  // exception.
  EXPECT_FALSE(AudioClip::Load("Sounds/Missing"));
  EXPECT_FALSE(AudioClip::Load("Sounds/Broken"));
  EXPECT_THAT(TakeLog(LogType::Error), testing::ElementsAre("The sound Sounds/Missing.wav is missing",
                                                            testing::StartsWith("The sound Sounds/Broken cannot")));
}

TEST_F(AudioTest, ReadsTheSamplesOfEveryLayoutAlike) {
  // Stereo behind a chunk of odd length, which is padded; 8-bit samples; a data chunk that claims more
  // than the file holds.
  constexpr char kStereo[] =
      "RIFF\x32\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\x44\xac\0\0\x10\xb1\2\0\4\0\x10\0"
      "LIST\3\0\0\0abc\0data\x08\0\0\0\0\x40\0\xc0\0\x20\0\0";
  constexpr char kBytes[] =
      "RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0data\2\0\0\0\xc0\x40";
  constexpr char kCut[] =
      "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\x40\0\0\0\0\x40\0\xc0";
  // The samples before the format.
  constexpr char kDataFirst[] =
      "RIFF\x28\0\0\0WAVEdata\4\0\0\0\0\x40\0\xc0"
      "fmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0";
  WriteAsset("Sounds/Stereo.wav", {kStereo, sizeof kStereo - 1});
  WriteAsset("Sounds/DataFirst.wav", {kDataFirst, sizeof kDataFirst - 1});
  WriteAsset("Sounds/Bytes.wav", {kBytes, sizeof kBytes - 1});
  WriteAsset("Sounds/Cut.wav", {kCut, sizeof kCut - 1});

  // Mono samples are expected on both channels. The two channels of the stereo file differ, so
  // swapping them would fail, and the cut file must yield just the frames it really has.
  const std::tuple<const char*, int, std::vector<Vector2>> cases[] = {
      {"Sounds/Stereo", 44100, {{0.5f, -0.5f}, {0.25f, 0}}},
      {"Sounds/Bytes", 8000, {Vector2(0.5f), Vector2(-0.5f)}},
      {"Sounds/Cut", 8000, {Vector2(0.5f), Vector2(-0.5f)}},
      {"Sounds/DataFirst", 8000, {Vector2(0.5f), Vector2(-0.5f)}},
  };
  for (const auto& [path, rate, frames] : cases) {
    const auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << path;
    EXPECT_EQ(clip->SampleRate(), rate) << path;
    ASSERT_EQ(clip->FrameCount(), frames.size()) << path;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(clip->Frame(i), frames[i]) << path << " " << i;
  }
}

// SDL's disk driver, writing into a pipe that nobody reads, stands in for a sound card or a sound
// server that stops taking samples: once the pipe is full, SDL's audio thread waits in its write.
TEST(AudioOutputTest, ADeviceThatTakesNoMoreSamplesLetsTheGameEnd) {
  const TemporaryFolder folder;
  const std::string pipe = (folder.Path() / "device").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Without the non-blocking flag, opening the read end would wait for a writer. It must be open
  // before the output starts, as opening a pipe for writing waits for a reader.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
  // The driver and its file are chosen before the output is created, because SDL reads them when
  // audio starts.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
  // Once the reader is gone, the writes fail instead.
  std::signal(SIGPIPE, SIG_IGN);

  auto output = std::make_unique<AudioOutput>();
  // Leaves SDL's audio thread time to fill the pipe and get stuck in its write.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::promise<void> ended;
  // The output is destroyed on a thread of its own, so a hang shows up as a timeout here and does
  // not block the test program.
  std::thread ending([&] {
    output.reset();
    ended.set_value();
  });
  EXPECT_EQ(ended.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the output waited for the device";
  // Closed before the join: if the thread is still waiting, the failing write frees it.
  close(reader);
  ending.join();
  // Hint and variable hold for the whole process, so they are taken back for later tests.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
