// Sprites rasterised ahead, in the time that frames leave over, for templates that appear all at once:
// when the first of their instances is drawn, its pictures are already in the atlas. The sizes come from
// the main camera and the window as they are when the time is spare, so a resize is followed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "host/scene/object_template.h"

class Sprite;

namespace ReadySprites {

// Its sprites, and those of its children, at the size the main camera would show them when the game
// scales its instances so, and at every size that its animators' clips and its particles take them to.
void Keep(const ObjectTemplate& made, float scale = 1);
// The same for whichever template the function names at the time; none while it names none.
void KeepFrom(std::function<ObjectTemplate()> made, float scale = 1);
// Sprites that the sprite renderer of the named object in the template takes on while the game runs,
// at that renderer's size. `sprites` is asked again each time, so that it may follow the game's state.
void KeepShownAs(const ObjectTemplate& made, std::string objectName,
                 std::function<std::vector<const Sprite*>()> sprites);
// Sprites of the images at and below the scene's object of that name, at the size that their canvas
// lays them out: a panel that a run shows in its first frames, hidden until then. The object is looked
// for again once it is gone, as after a scene loads.
void KeepOnCanvas(std::string objectName);
// The same for the images of a template that a list at that object fills itself with, as its
// instances are laid out there.
void KeepOnCanvas(std::string objectName, const ObjectTemplate& listed);
// Rasterises what is not yet in the atlas until the deadline. A sprite too large for one frame is
// finished on another thread and joins the atlas when it is next wanted. True when all is in.
bool Prepare(std::chrono::steady_clock::time_point deadline);

}  // namespace ReadySprites
