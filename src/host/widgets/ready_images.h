// Sprites of a panel's images rasterised ahead, at the size their canvas lays them out, for a panel
// that a run shows in its first frames, hidden until then: when it shows, its pictures are already in
// the atlas.
#pragma once

#include <string>

#include "host/scene/object_template.h"

namespace ReadySprites {

// Sprites of the images at and below the scene's object of that name. The object is looked for again
// once it is gone, as after a scene loads.
void KeepOnCanvas(std::string objectName);
// The same for the images of a template that a list at that object fills itself with, as its
// instances are laid out there.
void KeepOnCanvas(std::string objectName, const ObjectTemplate& listed);

}  // namespace ReadySprites
