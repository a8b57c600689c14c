/*
 * Walks two pictures of one size pixel by pixel, and folds the channel differences into a sum, a
 * greatest value and a count of far pixels.
 */
#include "support/host/picture_difference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "host/raster/texture.h"

PictureDifference DifferenceOf(const Texture& a, const Texture& b, bool withAlpha, int far) {
  if (a.Size() != b.Size()) throw std::invalid_argument("The pictures differ in size");
  // Blue, green and red are the lower three bytes of a pixel, alpha the top one.
  const int channels = withAlpha ? 4 : 3;
  int64_t total = 0, farPixels = 0;
  PictureDifference difference;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      int most = 0;
      for (int shift = 0; shift < 8 * channels; shift += 8) {
        const int channel =
            std::abs(static_cast<int>(a.Row(y)[x] >> shift & 0xff) - static_cast<int>(b.Row(y)[x] >> shift & 0xff));
        total += channel;
        most = std::max(most, channel);
      }
      difference.most = std::max(difference.most, most);
      farPixels += most > far;
    }
  }
  const double pixels = static_cast<double>(a.Width()) * a.Height();
  // The mean goes by channels, the share by pixels. For two pixels of three channels, with a
  // single channel off by 12, the mean is 12 / 2 / 3 = 2, and the share is 0.5 when `far` is below
  // 12.
  difference.mean = static_cast<double>(total) / pixels / channels;
  difference.farShare = static_cast<double>(farPixels) / pixels;
  return difference;
}
