/*
 * Synthesizes the game's short effects from tones and noise. A recipe function places sounds on a
 * Track by start time in seconds, with an optional gain, and may build on another recipe, as
 * HeroDie does on HeroHurt. MakeEffects() walks the table, mixes each track down to a single
 * channel and sets its level last. The recipes share no state and use no random numbers of their
 * own, so they can run in any order.
 */
#include "effects.h"

#include <initializer_list>

#include "instruments.h"

namespace {

// Levels in decibels, by how often a sound is heard.
constexpr double kConstant = -24;
constexpr double kFrequent = -20;
constexpr double kOccasional = -16;
// 5 dB above kOccasional, about 1.8 times the amplitude.
constexpr double kTurnedDownByGame = -11;

// How long after its sound starts a pod touches the ground.
constexpr double kPodFall = 0.25;
// Also the length of the whistle in BoosterPodLand(), so the whistle stops as the pod hits the
// ground.
constexpr double kBoosterPodFall = 1.2;

// The notes one after another, `gap` apart; a gap of 0 makes a chord.
Samples Notes(Instrument instrument, std::initializer_list<std::string_view> notes, double gap, double seconds) {
  Track track;
  double at = 0;
  for (std::string_view note : notes) {
    // A note keeps its full length whatever the gap, so notes may overlap: in Glitter() the sixth
    // starts at 0.3 while the first, 0.35 long, still sounds.
    track.Add(at, instrument(Pitch(note), seconds));
    at += gap;
  }
  return track.Mix();
}

// Scatters pebbles by arithmetic instead of chance, so the same count gives the same pattern. With
// 0 pebbles the loop, and with it the division, is skipped.
Samples Rubble(int pebbles) {
  Track track;
  for (int i = 0; i < pebbles; ++i) {
    // i * 5 % 7 runs through 0, 5, 3, 1, 6, 4, 2, so the pitches jump about: 700, 1650, 1270, 890
    // and so on, repeating only after seven pebbles.
    const Noise pebble{.pitch = 700.0 + i * 5 % 7 * 190, .seconds = 0.06, .decay = 5, .width = 0.4};
    // The gaps widen as the rubble settles: starts at 0, 0.029, 0.064, 0.105. The gain sinks along
    // with them, for 5 pebbles from 1 to 0.36.
    track.Add(i * (0.026 + i * 0.003), pebble, 1 - 0.8 * i / pebbles);
  }
  return track.Mix();
}

// The sparkle on top of the purchase, level-up and dungeon jingles; a change here is heard in all
// of them.
Samples Glitter() { return Notes(Bell, {"G6", "C7", "E6", "G6", "E7", "C7"}, 0.06, 0.35); }

Track Tap() {
  // The rising tone is the body of the tap, and the very short, quiet noise gives it a click at
  // the start.
  return Track()
      .Add(0, Tone{.pitch = 480, .glideTo = 900, .seconds = 0.075, .attack = 0.002})
      .Add(0, Noise{.pitch = 2200, .seconds = 0.02, .release = 0.01}, 0.15);
}

// Tap() returns a fresh track, so adding the bell leaves the plain tap as it is.
Track BoosterTap() { return Tap().Add(0.04, Bell(Pitch("E6"), 0.2), 0.5); }

// The last mallet note starts at 0.03 + 3 * 0.07 = 0.24, and the glitter follows at 0.3.
Track PackPurchased() {
  return Track()
      .Add(0, Thump(260, 0.15))
      .Add(0.03, Notes(Mallet, {"C5", "G5", "C6", "E6"}, 0.07, 0.3))
      .Add(0.3, Glitter(), 0.3)
      .Reverberate(0.3, 0.15);
}

Track CoinPurchased() {
  return Track()
      .Add(0, Notes(Bell, {"E6", "A6", "G6", "C7", "A6", "D7", "G6"}, 0.047, 0.16), 0.6)
      .Add(0.34, Notes(Bell, {"C6", "G6", "C7"}, 0.012, 0.55), 0.6)
      .Reverberate(0.2, 0.12);
}

Track LevelUp() {
  return Track()
      .Add(0, Notes(Pluck, {"C5", "D5", "E5", "G5", "A5"}, 0.06, 0.15))
      .Add(0.32, Notes(Horn, {"E5", "G5", "C6"}, 0, 0.5), 0.5)
      .Add(0.36, Glitter(), 0.3)
      .Reverberate(0.35, 0.15);
}

Track PodLand() {
  // Lasts 0.05 longer than the fall, so no hole opens between the rush of air and the impact.
  return Track()
      .Add(0, Noise{.pitch = 1800, .glideTo = 400, .seconds = kPodFall + 0.05, .attack = 0.15, .decay = 0}, 0.3)
      .Add(kPodFall, Thump(150, 0.7))
      .Add(kPodFall, Noise{.pitch = 500, .glideTo = 120, .seconds = 0.8}, 0.6)
      .Add(kPodFall + 0.08, Rubble(9), 0.3)
      .Add(kPodFall + 0.5, Noise{.pitch = 3600, .glideTo = 2400, .seconds = 0.6, .attack = 0.1, .decay = 3}, 0.1);
}

// Three layers enter one after another but end nearly together: the rumble at 3, the jet at 0.4 +
// 2.6 = 3 and the turbine at 0.1 + 2.8 = 2.9.
Track PodTakeOff() {
  const Noise rumble{.pitch = 110, .glideTo = 420, .seconds = 3, .attack = 0.6, .decay = 0.5, .release = 1.3};
  const Noise jet{.pitch = 400, .glideTo = 2600, .seconds = 2.6, .attack = 1.3, .decay = 0.5, .release = 1.1};
  const Tone turbine{.pitch = 70,
                     .glideTo = 520,
                     .seconds = 2.8,
                     .attack = 0.5,
                     .decay = 0.8,
                     .release = 1.2,
                     .brightness = 1.4,
                     .vibrato = 0.02};
  return Track().Add(0, Thump(180, 0.3), 0.7).Add(0, rumble).Add(0.4, jet, 0.4).Add(0.1, turbine, 0.35);
}

// The overtone of 1.41 is no whole multiple of the pitch, which makes the strike clang like metal
// instead of sounding a clear note. StatUpgraded() reuses this sound.
Track RockMining() {
  return Track()
      .Add(0, Tone{.pitch = 1320, .seconds = 0.14, .attack = 0.001, .decay = 7, .brightness = 1, .overtone = 1.41}, 0.5)
      .Add(0, Thump(300, 0.11))
      .Add(0, Noise{.pitch = 1700, .glideTo = 800, .seconds = 0.09, .decay = 6}, 0.5);
}

Track RockDestroy() {
  return Track()
      .Add(0, Thump(190, 0.22))
      .Add(0, Noise{.pitch = 900, .glideTo = 260, .seconds = 0.26}, 0.7)
      .Add(0.04, Rubble(7), 0.55);
}

Track DroneShooting() {
  return Track().Add(
      0,
      Tone{.pitch = 1400, .glideTo = 360, .seconds = 0.13, .decay = 3, .brightness = 0.7, .overtone = 2, .dulling = 3});
}

Track HeroHurt() {
  return Track()
      .Add(0, Thump(240, 0.16))
      .Add(0, Tone{.pitch = 390, .glideTo = 210, .seconds = 0.2, .decay = 2.5, .brightness = 1.8, .dulling = 2}, 0.7)
      .Add(0, Noise{.pitch = 1100, .seconds = 0.07}, 0.4);
}

Track HeroDie() {
  const Tone powerDown{.pitch = 620,
                       .glideTo = 90,
                       .seconds = 0.9,
                       .decay = 1.2,
                       .release = 0.2,
                       .brightness = 1.3,
                       .dulling = 1,
                       .vibrato = 0.07};
  // Opens with the ordinary hurt sound. The falling tone runs from 0.1 to 1.0, and the body drops
  // at 0.85, just before it ends.
  return HeroHurt().Add(0.1, powerDown, 0.7).Add(0.85, Thump(160, 0.3)).Reverberate(0.3, 0.15);
}

Track HeroStep() { return Track().Add(0, Thump(170, 0.08)).Add(0, Noise{.pitch = 800, .seconds = 0.09}, 0.4); }

Track BoosterPodLand() {
  const Tone whistle{.pitch = 1500, .glideTo = 480, .seconds = kBoosterPodFall, .attack = 0.6, .decay = 0};
  return Track()
      .Add(0, whistle, 0.12)
      .Add(kBoosterPodFall, Thump(210, 0.35))
      .Add(kBoosterPodFall, Noise{.pitch = 700, .glideTo = 200, .seconds = 0.35}, 0.5)
      .Add(kBoosterPodFall + 0.05, Rubble(5), 0.3);
}

Track BoosterPodDisappear() {
  return Track()
      .Add(0, Thump(320, 0.18))
      .Add(0, Noise{.pitch = 600, .glideTo = 3000, .seconds = 0.4, .attack = 0.02}, 0.6)
      .Add(0.06, Notes(Bell, {"A6", "E6", "C6"}, 0.06, 0.2), 0.2);
}

// The sweep climbs two octaves, 220 to 880, and the notes set in at 0.14 while it is still rising.
Track BoosterCollected() {
  return Track()
      .Add(0, Tone{.pitch = 220, .glideTo = 880, .seconds = 0.25, .attack = 0.04, .decay = 0.5, .brightness = 1}, 0.5)
      .Add(0.14, Notes(Mallet, {"D5", "A5", "D6", "E6", "A6"}, 0.055, 0.2))
      .Reverberate(0.3, 0.18);
}

Track EnemyHurt() { return Track().Add(0, Thump(560, 0.09)).Add(0, Noise{.pitch = 1500, .seconds = 0.05}, 0.4); }

// A short upward chirp, then a drop that begins at 0.05, before the chirp's 0.06 are over, so the
// two join.
Track EnemyDie() {
  return Track()
      .Add(0, Tone{.pitch = 300, .glideTo = 820, .seconds = 0.06, .decay = 1, .release = 0.015, .brightness = 0.8})
      .Add(0.05, Tone{.pitch = 620, .glideTo = 130, .seconds = 0.18, .brightness = 1.4, .overtone = 0.5})
      .Add(0.04, Noise{.pitch = 1400, .glideTo = 450, .seconds = 0.2}, 0.4);
}

Track OreCollected() { return Track().Add(0, Notes(Bell, {"D6", "A6"}, 0.04, 0.17)); }

Track XpCollected() {
  return Track().Add(0, Tone{.pitch = Pitch("A5"), .glideTo = Pitch("A6"), .seconds = 0.1, .decay = 3});
}

// A length of 0 still sounds, because Mallet adds 0.2 of its own.
Track StatSelected() { return Track().Add(0, Mallet(Pitch("A5"), 0)); }

Track StatUpgraded() {
  // Mixed down first, so the whole strike goes in as one sound at one gain.
  return Track()
      .Add(0, RockMining().Mix(), 0.8)
      .Add(0.08, Notes(Pluck, {"F5", "A5", "C6", "F6"}, 0.06, 0.25))
      .Add(0.28, Bell(Pitch("C7"), 0.4), 0.3)
      .Reverberate(0.25, 0.15);
}

Track OrderCompleted() {
  return Track()
      .Add(0, Noise{.pitch = 2400, .seconds = 0.06}, 0.4)
      .Add(0, Notes(Mallet, {"C5", "F5", "A5"}, 0.07, 0.1))
      .Add(0.22, Notes(Bell, {"C6", "F6", "A6"}, 0.015, 0.7), 0.55)
      .Reverberate(0.25, 0.14);
}

// After a run of four notes come three chords at even steps of 0.26: 0.5, 0.76 and 1.02. The last
// is the longest and gets the thump and the glitter.
Track DungeonCompleted() {
  return Track()
      .Add(0, Notes(Horn, {"G4", "C5", "E5", "D5"}, 0.12, 0.1))
      .Add(0.5, Notes(Horn, {"F4", "C5", "A5"}, 0, 0.2), 0.55)
      .Add(0.76, Notes(Horn, {"G4", "D5", "B5"}, 0, 0.2), 0.55)
      .Add(1.02, Notes(Horn, {"C3", "G4", "E5", "C6"}, 0, 0.85), 0.55)
      .Add(1.02, Thump(150, 0.4))
      .Add(1.08, Glitter(), 0.35)
      .Reverberate(0.45, 0.15);
}

// The last flute note starts at 0.66 and lasts 0.26 with Flute's extra length, so it reaches just
// past the chord's entry at 0.9.
Track DungeonFailed() {
  return Track()
      .Add(0, Notes(Flute, {"A4", "F4", "G4", "E4"}, 0.22, 0.2))
      .Add(0.9, Notes(Horn, {"D3", "F3", "A3", "D4"}, 0, 0.8), 0.4)
      .Reverberate(0.45, 0.15);
}

Track DungeonUnlocked() {
  return Track()
      .Add(0, Notes(Mallet, {"F4", "A4", "C5", "E5", "G5", "A5", "C6"}, 0.06, 0.25), 0.7)
      .Add(0.2, Notes(Pad, {"F3", "C4", "A4", "G5"}, 0, 1), 0.3)
      .Add(0.48, Bell(Pitch("F6"), 1), 0.7)
      .Add(0.6, Glitter(), 0.25)
      .Reverberate(0.5, 0.2);
}

// The path is relative to the output folder and has no extension, which is added on writing. A
// plain function pointer keeps the table constexpr.
struct Recipe {
  const char* path;
  Track (*make)();
  double level;
};

// A new effect needs its function and a row here. Paths must differ, as a repeated one would
// overwrite the earlier file.
constexpr Recipe kRecipes[] = {
    {"UI/UI-Tap", Tap, kFrequent},
    {"UI/UI-Tap-Boosters", BoosterTap, kFrequent},
    {"UI/Pack-Purchased", PackPurchased, kOccasional},
    {"UI/Coin-Purchased", CoinPurchased, kOccasional},
    {"UI/Level-Up", LevelUp, kOccasional},
    {"Game/Big-Pod-Land", PodLand, kTurnedDownByGame},
    {"Game/Big-Pod-Take-Off", PodTakeOff, kOccasional},
    {"Game/Rock-Mining", RockMining, kFrequent},
    {"Game/Rock-Destroy", RockDestroy, kFrequent},
    {"Game/Drone-Shooting", DroneShooting, kConstant},
    {"Game/Hero-Damage-Take", HeroHurt, kOccasional},
    {"Game/Hero-Die", HeroDie, kOccasional},
    {"Game/Hero-Walking", HeroStep, kConstant},
    {"Game/Booster-Pod-Land", BoosterPodLand, kOccasional},
    {"Game/Booster-Pod-Disappear", BoosterPodDisappear, kFrequent},
    {"Game/Booster-Collected", BoosterCollected, kOccasional},
    {"Game/Enemy-Damage-Take", EnemyHurt, kConstant},
    {"Game/Enemy-Die", EnemyDie, kFrequent},
    {"Game/Ore-Collected", OreCollected, kConstant},
    {"Game/Xp-Collected", XpCollected, kConstant},
    {"Game/Stat-Upgrade-Select", StatSelected, kTurnedDownByGame},
    {"Game/Stat-Upgraded", StatUpgraded, kOccasional},
    {"Game/Order-Completed", OrderCompleted, kOccasional},
    {"Game/Dungeon-Completed", DungeonCompleted, kOccasional},
    {"Game/Dungeon-Failed", DungeonFailed, kOccasional},
    {"Game/New-Dungeon-Unlocked", DungeonUnlocked, kOccasional},
};

}  // namespace

std::vector<Sound> MakeEffects() {
  std::vector<Sound> sounds;
  for (const Recipe& recipe : kRecipes) {
    // The inner braces make a list of one channel, so effects are mono.
    sounds.push_back({recipe.path, {recipe.make().Mix()}});
    sounds.back().SetLevel(recipe.level);
  }
  return sounds;
}
