// Turns the sprite paths of configuration data, "Atlas#Name", into sprites.
#pragma once

#include <string>

#include "host/draw/sprite.h"

namespace SpriteLoader {

// A bad path is logged and gives no sprite.
SpriteRef GetSprite(const std::string& path);

}  // namespace SpriteLoader
