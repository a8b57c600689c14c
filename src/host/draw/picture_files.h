// Pictures read from and written to files, and taken from SDL's surfaces. They are the drawing
// code's, so that the raster, which only paints pixels, knows nothing of file formats or of SDL.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/raster/texture.h"

struct SDL_Surface;

// Reads the bytes of a PNG or JPEG file; null when they are not a picture.
std::shared_ptr<Texture> DecodePicture(std::string_view bytes);
// The bytes of a PNG file of the picture, with its alpha or, without, opaque.
std::string EncodePng(const Texture& picture, bool withAlpha = true);
// The surface's pixels, premultiplied.
Texture TextureOf(SDL_Surface& surface);
