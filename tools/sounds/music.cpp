/*
 * Turns written bars of music into two finished stereo loops. Tables give each bar a chord and a
 * tune; a Song turns their words into notes, places each at its time and mixes it into a left and
 * a right looping track. The two functions at the end walk their table bar by bar, layering voices
 * and drums, and choose the layers by bar index. Finishing comes last, because reverberation and
 * level work on whatever has been mixed by then.
 */
#include "music.h"

#include <array>
#include <iterator>
#include <span>
#include <sstream>
#include <stdexcept>

#include "instruments.h"

namespace {

constexpr size_t kStepsPerBar = 8;

// A line of music is eight words, one an eighth note. "-" holds the note before and "." rests. A note is a name such
// as "Bb4", or a digit that picks from the bar's chord.
struct Bar {
  std::array<std::string_view, 5> chord;  // The bass's root and its second note, then three notes for the chords.
  std::string_view tune;
};

// How a line is played: the instrument is called with a pitch and a length, and its tone is mixed
// at this gain and pan.
struct Voice {
  Instrument instrument;
  double gain;
  double pan = 0;  // From -1, left, to 1, right.
  // Must not be negative, since it is a shift count: 2 multiplies the pitch by 4.
  int octaves = 0;
};

std::vector<std::string> Steps(std::string_view line) {
  // The braces matter: with parentheses this would declare a function.
  std::istringstream stream{std::string(line)};
  // Extraction skips any run of whitespace, so the tables can pad their columns.
  std::vector<std::string> steps(std::istream_iterator<std::string>(stream), {});
  if (steps.size() != kStepsPerBar) throw std::invalid_argument("Not a whole bar: " + std::string(line));
  return steps;
}

// Views the bars without copying them, so the table must outlive the song.
class Song {
 public:
  // `swing` is how late every second eighth comes, as a fraction of an eighth.
  Song(std::span<const Bar> bars, double beatsPerMinute, double swing)
      : bars(bars), stepSeconds(30 / beatsPerMinute), swing(swing), left(Time(bars.size(), 0)), right(left) {}

  void Play(size_t bar, const Voice& voice, std::string_view line) {
    const std::vector<std::string> steps = Steps(line);
    for (size_t step = 0; step < kStepsPerBar; ++step) {
      const std::string& word = steps[step];
      // A hold is skipped here because the note before it has already counted it in its length.
      // With no note before it in the line, it is silent.
      if (word == "-" || word == ".") continue;

      // A note ends at the bar line at the latest; a "-" opening the next bar does not prolong it.
      size_t end = step + 1;
      while (end < kStepsPerBar && steps[end] == "-") ++end;
      // A single character is an index into the chord: "1" over kF gives "C3". at() throws for
      // anything beyond 4.
      const std::string_view note = word.size() == 1 ? bars[bar].chord.at(word[0] - '0') : word;
      const Tone tone = voice.instrument(Pitch(note) * (1 << voice.octaves), Time(bar, end) - Time(bar, step));
      Add(Time(bar, step), tone.Render(), voice.gain, voice.pan);
    }
  }

  void HoldChord(size_t bar, double gain) {
    Play(bar, {Pad, gain, -0.6}, "2 - - - - - - -");
    Play(bar, {Pad, gain, 0}, "3 - - - - - - -");
    Play(bar, {Pad, gain, 0.6}, "4 - - - - - - -");
  }

  // One character an eighth: "X" strikes, "x" strikes softly.
  void Drum(size_t bar, const Samples& drum, double gain, std::string_view pattern) {
    for (size_t step = 0; step < pattern.size(); ++step) {
      if (pattern[step] != '.') Add(Time(bar, step), drum, pattern[step] == 'X' ? gain : gain / 2, 0);
    }
  }

  // Call once, after the last note and drum: the reflections are made from the mix so far and
  // added to the tracks themselves.
  Sound Finish(std::string path, double reverberation, double decibels) {
    // Each ear gets a cave of its own size, which makes the sound wide.
    Sound sound{std::move(path),
                {left.Reverberate(0.61, reverberation).Mix(), right.Reverberate(0.73, reverberation).Mix()}};
    // One gain scales both ears, so panning survives, and only the ratios between the gains of a
    // song's layers matter.
    sound.SetLevel(decibels);
    return sound;
  }

 private:
  // Step 8 is even, so it gives exactly the next bar's start. At 96 beats a minute an eighth is
  // 0.3125 s; a swing of 0.2 delays odd steps by 0.0625 s, so single eighths last 0.375 s and 0.25
  // s in turn.
  double Time(size_t bar, size_t step) const { return (bar * kStepsPerBar + step + step % 2 * swing) * stepSeconds; }

  // The centre plays at full gain in both ears. A pan of -0.6 gives 1.6 times the gain on the left
  // and 0.4 on the right.
  void Add(double at, const Samples& sound, double gain, double pan) {
    left.Add(at, sound, gain * (1 - pan));
    right.Add(at, sound, gain * (1 + pan));
  }

  std::span<const Bar> bars;
  // This and swing must stay declared above the tracks: members are initialised in order of
  // declaration, and left gets its length from Time.
  double stepSeconds;
  double swing;
  Track left;
  Track right;
};

// The bass's second note is the fifth, placed below the root in kBb and kC, which keeps the bass
// between D2 and E3.
constexpr std::array<std::string_view, 5> kF = {"F2", "C3", "A3", "C4", "F4"};
constexpr std::array<std::string_view, 5> kGm = {"G2", "D3", "Bb3", "D4", "G4"};
constexpr std::array<std::string_view, 5> kA = {"A2", "E3", "A3", "C#4", "E4"};
constexpr std::array<std::string_view, 5> kAm = {"A2", "E3", "A3", "C4", "E4"};
constexpr std::array<std::string_view, 5> kBb = {"Bb2", "F2", "Bb3", "D4", "F4"};
constexpr std::array<std::string_view, 5> kC = {"C3", "G2", "G3", "C4", "E4"};
constexpr std::array<std::string_view, 5> kDm = {"D2", "A2", "A3", "D4", "F4"};

// clang-format off
constexpr Bar kHomeBars[] = {
    {kF,  "A4  -   C5  F5  -   -   E5  F5"},
    {kAm, "E5  -   C5  -   A4  -   .   ."},
    {kBb, "Bb4 -   D5  F5  -   -   G5  F5"},
    {kC,  "E5  -   -   D5  C5  -   .   ."},
    {kF,  "A4  -   C5  F5  -   -   G5  A5"},
    {kDm, "A5  -   F5  -   D5  -   .   F5"},
    {kGm, "G5  -   F5  D5  Bb4 -   D5  -"},
    {kC,  "C5  -   -   -   .   .   .   ."},
    {kBb, "D5  -   -   F5  Bb5 -   A5  -"},
    {kC,  "G5  -   -   E5  C5  -   D5  E5"},
    {kAm, "E5  -   -   G5  A5  -   G5  -"},
    {kDm, "F5  -   -   E5  D5  -   .   ."},
    {kGm, "Bb4 -   D5  G5  -   -   F5  G5"},
    {kBb, "F5  -   D5  -   Bb4 -   C5  D5"},
    {kC,  "E5  -   -   D5  C5  -   G4  -"},
    {kC,  "C5  -   -   -   .   .   .   G4"},
};

// Three sections of eight bars, told apart by index in MakeRunMusic; adding or removing a bar
// shifts their borders there.
constexpr Bar kRunBars[] = {
    {kDm, "D5  .   A4  D5  -   E5  F5  ."},
    {kDm, "E5  D5  .   A4  -   -   .   ."},
    {kBb, "D5  .   Bb4 D5  -   F5  G5  ."},
    {kC,  "E5  -   -   C5  -   -   .   ."},
    {kDm, "D5  .   A4  D5  -   E5  F5  ."},
    {kF,  "A5  G5  .   F5  -   -   C5  ."},
    {kGm, "D5  -   G5  -   F5  -   D5  -"},
    {kA,  "E5  -   -   -   C#5 -   .   ."},
    {kBb, "F5  -   -   Bb5 -   -   A5  G5"},
    {kF,  "A5  -   -   F5  -   -   C5  -"},
    {kGm, "D5  -   -   G5  -   -   F5  E5"},
    {kDm, "F5  -   -   D5  -   -   .   ."},
    {kBb, "F5  -   -   Bb5 -   -   A5  G5"},
    {kC,  "G5  -   -   E5  -   -   G5  -"},
    {kA,  "A5  -   -   -   G5  -   E5  -"},
    {kA,  "C#5 -   E5  -   A4  -   .   ."},
    {kDm, "A5  -   -   -   -   -   F5  -"},
    {kDm, "D5  -   -   -   .   .   .   ."},
    {kBb, "Bb5 -   -   -   -   -   F5  -"},
    {kBb, "D5  -   -   -   .   .   .   ."},
    {kGm, "G5  -   -   -   Bb5 -   -   -"},
    {kGm, "D6  -   -   -   Bb5 -   -   -"},
    {kA,  "A5  -   -   -   E5  -   -   -"},
    {kA,  "C#5 -   -   -   .   .   .   ."},
};
// clang-format on

Samples Shaker() { return Noise{.pitch = 7000, .seconds = 0.06, .attack = 0.006, .width = 0.6}.Render(); }

}  // namespace

Sound MakeHomeMusic() {
  const Samples kick = Thump(130, 0.2).Render();
  const Samples woodBlock = Tone{.pitch = 880, .glideTo = 780, .seconds = 0.05, .attack = 0.001, .decay = 6}.Render();
  const Samples shaker = Shaker();

  Song song(kHomeBars, 96, 0.2);
  for (size_t bar = 0; bar < std::size(kHomeBars); ++bar) {
    const bool secondHalf = bar >= 8;
    song.Play(bar, {Mallet, secondHalf ? 0.2 : 0.55, 0.1}, kHomeBars[bar].tune);
    if (secondHalf) song.Play(bar, {Flute, 0.26, -0.1}, kHomeBars[bar].tune);
    song.Play(bar, {Bass, 0.36}, "0 - - 0 1 - - .");
    song.Play(bar, {Pluck, 0.16, -0.4}, ". 2 3 4 . 3 4 3");
    // Fills the rests that end the tune of bars 7 and 15, two octaves above the chord: G5, C6, E6.
    if (bar % 8 == 7) song.Play(bar, {Bell, 0.12, 0.5, 2}, ". . . 2 3 4 - -");
    song.HoldChord(bar, 0.07);
    song.Drum(bar, kick, 0.35, "X...x...");
    song.Drum(bar, woodBlock, 0.13, "..X...X.");
    song.Drum(bar, shaker, 0.05, "xXxXxXxX");
  }
  return song.Finish("Music/Home-Screen", 0.15, -17);
}

Sound MakeRunMusic() {
  const Samples kick = Thump(160, 0.2).Render();
  // The result is copied, as it must be: Mix returns a reference into a temporary track that is
  // gone after this line.
  const Samples snare = Track().Add(0, Noise{.pitch = 2000, .seconds = 0.15}).Add(0, Thump(320, 0.1), 0.7).Mix();
  const Samples shaker = Shaker();

  Song song(kRunBars, 126, 0);
  for (size_t bar = 0; bar < std::size(kRunBars); ++bar) {
    const bool chorus = bar >= 8 && bar < 16;
    const bool breather = bar >= 16;
    song.Play(bar, breather ? Voice{Bell, 0.4} : Voice{Horn, 0.3}, kRunBars[bar].tune);
    if (chorus) song.Play(bar, {Mallet, 0.12, 0.4, 1}, kRunBars[bar].tune);
    song.Play(bar, {Bass, 0.4}, breather ? "0 - - 0 - - 1 -" : "0 0 . 0 0 . 1 0");
    song.Play(bar, {Pluck, 0.17, -0.4}, "2 4 3 4 2 4 3 4");
    song.HoldChord(bar, chorus ? 0.1 : 0.07);
    song.Drum(bar, kick, 0.55, breather ? "X...X..." : "X.X.X.X.");
    // The last bar of each section gets a fill, even in the breather, which otherwise has no
    // snare.
    if (bar % 8 == 7) {
      song.Drum(bar, snare, 0.24, "..X.xxXX");
    } else if (!breather) {
      song.Drum(bar, snare, 0.24, "..X...X.");
    }
    song.Drum(bar, shaker, 0.08, "xXxXxXxX");
  }
  // Louder than the home screen's, because a run plays its music at less than half that volume.
  return song.Finish("Music/Gameplay", 0.1, -11);
}
