// The voices that the effects and the music share.
#pragma once

#include "synth.h"

using Instrument = Tone (*)(double pitch, double seconds);

// The only one of the melodic voices here, beside Bass, that takes the length as given. Its
// overtone of 3.5 is no whole multiple of the pitch, which gives the ring of a bell.
inline Tone Bell(double pitch, double seconds) {
  return {.pitch = pitch, .seconds = seconds, .decay = 5, .brightness = 0.7, .overtone = 3.5, .dulling = 9};
}

// The extra 0.2 lets a note ring even when the length asked for is 0.
inline Tone Mallet(double pitch, double seconds) {
  return {.pitch = pitch, .seconds = seconds + 0.2, .decay = 4, .brightness = 1.1, .overtone = 4, .dulling = 16};
}

inline Tone Pluck(double pitch, double seconds) {
  return {.pitch = pitch, .seconds = seconds + 0.1, .decay = 4, .brightness = 1.6, .dulling = 4};
}

// Slightly longer than asked, so notes spaced by their own length run into each other.
inline Tone Horn(double pitch, double seconds) {
  return {.pitch = pitch,
          .seconds = seconds + 0.04,
          .attack = 0.018,
          .decay = 0.9,
          .release = 0.08,
          .brightness = 1.5,
          .dulling = 0.8,
          .vibrato = 0.004};
}

inline Tone Flute(double pitch, double seconds) {
  return {.pitch = pitch,
          .seconds = seconds + 0.06,
          .attack = 0.03,
          .decay = 0.8,
          .release = 0.1,
          .brightness = 0.5,
          .overtone = 2,
          .dulling = 1,
          .vibrato = 0.005};
}

// Swells for 0.25 and fades for 0.45, so it suits long notes; one of length 1 takes 1.3.
inline Tone Pad(double pitch, double seconds) {
  return {.pitch = pitch, .seconds = seconds + 0.3, .attack = 0.25, .decay = 0.4, .release = 0.45, .brightness = 0.8};
}

// Bright enough to be heard on a speaker that cannot play its fundamental.
inline Tone Bass(double pitch, double seconds) {
  return {.pitch = pitch,
          .seconds = seconds,
          .attack = 0.008,
          .decay = 1.4,
          .release = 0.05,
          .brightness = 1.5,
          .dulling = 1.2};
}

// Falls two octaves, to a quarter of its pitch: a thump at 260 ends at 65.
inline Tone Thump(double pitch, double seconds) {
  return {.pitch = pitch, .glideTo = pitch / 4, .seconds = seconds, .decay = 4.5, .brightness = 0.8, .dulling = 6};
}
