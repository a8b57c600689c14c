// How far one picture lies from another of its size, a channel at a time, in levels: for the tests
// that set the painter beside another way of painting the same list, and for the benchmark that sets
// it beside its peer.
#pragma once

class Texture;

struct PictureDifference {
  // The mean over every channel compared, and the most that any one differs.
  double mean = 0;
  int most = 0;
  // The share of pixels in which some channel differs by more than the `far` asked for.
  double farShare = 0;
};

// Compares the colour channels, and alpha too unless `withAlpha` is false, as for pictures read back
// from a window. Throws for pictures of two sizes.
PictureDifference DifferenceOf(const Texture& a, const Texture& b, bool withAlpha = true, int far = 0);
