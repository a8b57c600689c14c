/*
 * Carries pictures between SDL's surfaces and the raster's premultiplied textures, decoding and
 * encoding files in memory.
 */
#include "host/draw/picture_files.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/draw/sdl_pointers.h"

namespace {

// SDL expects the number of items written, not bytes; a smaller number would mean failure.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}

}  // namespace

Texture TextureOf(SDL_Surface& surface) {
  Texture picture(Vector2Int{surface.w, surface.h});
  const auto converted = Owned(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
  for (int y = 0; y < surface.h; ++y) {
    // The pitch counts bytes and may include padding, so rows are stepped by it and not by the
    // width.
    const auto* row = static_cast<const uint32_t*>(converted->pixels) + y * (converted->pitch / sizeof(uint32_t));
    std::transform(row, row + surface.w, picture.Row(y), Premultiplied);
  }
  return picture;
}

std::shared_ptr<Texture> DecodePicture(std::string_view bytes) {
  // The 1 has SDL_image close the stream, even on failure.
  const SdlPointer<SDL_Surface> surface(
      IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
  return surface ? std::make_shared<Texture>(TextureOf(*surface)) : nullptr;
}

std::string EncodePng(const Texture& picture, bool withAlpha) {
  const Vector2Int size = picture.Size();
  // The surface borrows these pixels, so they must outlive it. Without alpha they stay
  // premultiplied, which looks like the picture laid over black.
  std::vector<uint32_t> straight = withAlpha ? picture.StraightPixels() : picture.Pixels();
  auto surface = Owned(SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), size.x, size.y, 32, size.x * sizeof(Pixel),
                                                          SDL_PIXELFORMAT_ARGB8888));
  if (!withAlpha) surface = Owned(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));

  std::string bytes;
  SDL_RWops stream{};
  stream.write = AppendToString;
  stream.hidden.unknown.data1 = &bytes;
  // The 0 leaves the stream open: it lives on the stack and has no close function.
  if (IMG_SavePNG_RW(surface.get(), &stream, 0) != 0) throw std::runtime_error(SDL_GetError());
  return bytes;
}
