// Sprites rasterised ahead, in the time that frames leave over, for templates that appear all at once:
// when the first of their instances is drawn, its pictures are already in the atlas. The sizes come from
// the main camera and the window as they are when the time is spare, so a resize is followed: the
// window hands its size in.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/vector.h"
#include "host/scene/object_template.h"

class Sprite;

namespace ReadySprites {

// Its sprites, and those of its children, at the size the main camera would show them when the game
// scales its instances so, and at every size that the clips of its animators and clip players and its
// particles take them to.
void Keep(const ObjectTemplate& made, float scale = 1);
// The same for whichever template the function names at the time; none while it names none.
void KeepFrom(std::function<ObjectTemplate()> made, float scale = 1);
// Sprites that the sprite renderer of the named object in the template takes on while the game runs,
// at that renderer's size, whole or as silhouettes as the renderer draws them. `sprites` is asked
// again each time, so that it may follow the game's state. An object that the game grows into place
// is kept at every size from `smallestShare` of the renderer's up.
void KeepShownAs(const ObjectTemplate& made, std::string objectName,
                 std::function<std::vector<const Sprite*>()> sprites, float smallestShare = 1);
// Sprites at so many pixels a design unit each, as a module above finds them, such as the images of a
// panel (host/widgets/ready_images.h). `wanted` is asked again each time, so that it may follow the scene.
void KeepAtPixels(std::function<std::vector<std::pair<const Sprite*, float>>()> wanted);
// Rasterises what is not yet in the atlas until the deadline. A sprite too large for one frame is
// finished on another thread and joins the atlas when it is next wanted. True when all is in.
bool Prepare(std::chrono::steady_clock::time_point deadline, Vector2Int screenSize);

}  // namespace ReadySprites
