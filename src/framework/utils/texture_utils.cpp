/*
 * Fetches pictures from the web, turns textures into base64 text and back, and resizes them. A
 * download runs as a routine that polls its request and ends in one of two callbacks, while the
 * other functions finish before they return. Scale reads the texture into a flat list of colours,
 * lets BilinearScale fill a second list, and replaces the texture with the result.
 */
#include "framework/utils/texture_utils.h"

#include <stdexcept>
#include <vector>

#include "base/hashes.h"
#include "base/math.h"
#include "framework/utils/dbg.h"
#include "host/draw/picture_files.h"
#include "host/raster/texture.h"
#include "host/routine.h"
#include "host/web/web_request.h"

namespace TextureUtils {
namespace {

constexpr double kPollSeconds = 0.033;

// Takes its arguments by value: the routine goes on after GetRemoteTexture has returned, and must
// own the address and the callbacks.
Routine Download(std::string url, OnTexture handleOnSuccess, OnFailure handleOnFailure) {
  WebRequest request("GET", url);
  request.Send();
  // A request can be refused before it leaves; even then the answer comes after the caller has gone on.
  co_await Wait::NextFrame();
  while (!request.IsDone()) co_await Wait::RealSeconds(kPollSeconds);

  // An answer that arrives may still not decode. Both kinds of failure leave `texture` null and
  // share the log line and the failure callback below.
  const bool hasArrived = request.Result() == WebResult::Success;
  std::shared_ptr<Texture> texture;
  if (hasArrived) texture = DecodePicture(request.Text());
  if (texture) {
    if (handleOnSuccess) handleOnSuccess(texture);
    co_return;
  }
  Dbg::LogAsync("{}, URL:{}", hasArrived ? "The answer is not a picture" : request.Error(), url);
  if (handleOnFailure) handleOnFailure(url);
}

template <class T>
T& PixelAt(std::span<T> pixels, int width, int x, int y) {
  // Widens before multiplying, so that the index of a large picture does not overflow int.
  const size_t index = static_cast<size_t>(y) * width + x;
  if (index >= pixels.size()) throw std::out_of_range("The pixel is outside the picture");
  return pixels[index];
}

}  // namespace

void GetRemoteTexture(std::string url, OnTexture handleOnSuccess, OnFailure handleOnFailure, std::optional<int>,
                      std::optional<int>) {
  Download(std::move(url), std::move(handleOnSuccess), std::move(handleOnFailure)).Start(Lifetime());
}

std::string GetBase64String(const Texture& texture) { return ToBase64(EncodePng(texture)); }

std::shared_ptr<Texture> FromBase64String(std::string_view base64String, int width, int height) {
  const auto texture = DecodePicture(FromBase64(base64String));
  return texture ? texture : std::make_shared<Texture>(Vector2Int{width, height});
}

void Scale(Texture& tex, int newWidth, int newHeight) {
  // Each new pixel blends two neighbours in both directions, so a side of 1 has no second pixel to
  // offer. A new side of 0 would make its ratio infinite.
  if (tex.Width() < 2 || tex.Height() < 2 || newWidth < 1 || newHeight < 1) {
    throw std::invalid_argument("The texture is too small to scale");
  }
  std::vector<Color> texColors;
  for (int y = 0; y < tex.Height(); ++y) {
    for (int x = 0; x < tex.Width(); ++x) texColors.push_back(tex.ColorAt({x, y}));
  }

  // The old width less one, over the new width. From 4 pixels to 6 it is 3 / 6 = 0.5, so the last
  // new column, 5, falls at 2.5 and its right neighbour, 3, still exists.
  const float ratioX = 1 / (static_cast<float>(newWidth) / (tex.Width() - 1));
  const float ratioY = 1 / (static_cast<float>(newHeight) / (tex.Height() - 1));
  std::vector<Color> newColors(static_cast<size_t>(newWidth) * newHeight);
  BilinearScale(0, newHeight, ratioY, tex.Width(), newWidth, ratioX, newColors, texColors);

  Texture scaled({newWidth, newHeight});
  scaled.name = tex.name;
  auto color = newColors.begin();
  // The colours begin with y = 0 and fill the rows from the highest index down, so y = 0 lands in
  // Row(newHeight - 1).
  for (int row = newHeight - 1; row >= 0; --row) {
    for (int x = 0; x < newWidth; ++x) scaled.Row(row)[x] = ToPixel(*color++);
  }
  // The move replaces the whole texture, which is why the name was carried over first and the new
  // rows are marked only afterwards.
  tex = std::move(scaled);
  tex.MarkChanged({0, newHeight});
}

void BilinearScale(int start, int end, float ratioY, int w, int w2, float ratioX, std::span<Color> newColors,
                   std::span<const Color> texColors) {
  // Rows are numbered from the top of the whole result, not from `start`, so `newColors` must span
  // the full picture even when only a band is filled.
  for (int y = start; y < end; ++y) {
    const int fromY = FloorToInt(y * ratioY);
    for (int x = 0; x < w2; ++x) {
      const int fromX = FloorToInt(x * ratioX);
      // Blends two neighbours within one row; the line after it blends two such results between
      // rows. With x = 3 and a ratio of 0.5 the place is 1.5: columns 1 and 2, half of each.
      const auto alongRow = [&](int row) {
        return ColorLerpUnclamped(PixelAt(texColors, w, fromX, row), PixelAt(texColors, w, fromX + 1, row),
                                  x * ratioX - fromX);
      };
      PixelAt(newColors, w2, x, y) = ColorLerpUnclamped(alongRow(fromY), alongRow(fromY + 1), y * ratioY - fromY);
    }
  }
}

Color ColorLerpUnclamped(Color c1, Color c2, float value) { return LerpUnclamped(c1, c2, value); }

}  // namespace TextureUtils
