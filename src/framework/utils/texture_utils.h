// Downloading, encoding and resizing textures.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/color.h"

class Texture;

namespace TextureUtils {

using OnTexture = std::function<void(std::shared_ptr<Texture>)>;
using OnFailure = std::function<void(const std::string& url)>;

// Returns at once. Either callback may be absent. The texture comes in its own size, whatever size is asked for.
void GetRemoteTexture(std::string url, OnTexture handleOnSuccess, OnFailure handleOnFailure,
                      std::optional<int> scaleWidth = {}, std::optional<int> scaleHeight = {});

// As a PNG file.
std::string GetBase64String(const Texture& texture);
// The picture's own size holds; the given one is that of the blank texture made when the bytes are no picture.
std::shared_ptr<Texture> FromBase64String(std::string_view base64String, int width, int height);

// Throws for a texture smaller than 2 by 2.
void Scale(Texture& tex, int newWidth, int newHeight);
// Fills the rows from `start` up to `end` of a picture `w2` wide from one that is `w` wide.
void BilinearScale(int start, int end, float ratioY, int w, int w2, float ratioX, std::span<Color> newColors,
                   std::span<const Color> texColors);
Color ColorLerpUnclamped(Color c1, Color c2, float value);

}  // namespace TextureUtils
