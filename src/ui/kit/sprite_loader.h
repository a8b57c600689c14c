// Turns the sprite paths of configuration data, "Atlas#Name", into sprites.
#pragma once

#include <string>
#include <string_view>

#include "host/draw/sprite.h"

namespace SpriteLoader {

// A bad path is logged once and gives no sprite. An empty one is a picture that the data leaves out,
// which gives none, quietly, as a template's empty sprite does.
SpriteRef GetSprite(const std::string& path);

// A form of a picture whose path is the picture's with a suffix, such as its small or its locked form;
// none, quietly, where there is no picture.
SpriteRef GetSprite(const std::string& path, std::string_view variant);

}  // namespace SpriteLoader
