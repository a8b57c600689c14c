// Puts the whole screen together: each camera with its canvases, then the canvases that have no
// camera. Without a window nothing is drawn until a screenshot is asked for.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "base/event.h"

class Camera;
class DrawList;
class Texture;

namespace Stage {

// Raised after each camera has drawn the world, with the list's view set to that camera at its
// object's `Position`. Raised last with no camera, and a view in which a unit is a pixel.
Event<DrawList&, const Camera*>& OnDrawCanvases();

// The screen as it is now, for the window to show.
void Compose(DrawList& list);
// Leaves the window's last picture in the list through this frame's `Compose`. For the frame in which a
// whole new screen is built, as a run's first step builds the mine: the next frame paints it whole, so that
// building it and painting it are not one frame's work.
void HoldThisFrame();

// A picture painted apart from the window's, as a screenshot or a camera's own picture is: what
// `fill` begins and draws in a list, with every sprite at its size, whatever that holds up.
std::shared_ptr<Texture> PaintApart(const std::function<void(DrawList&)>& fill);
std::shared_ptr<Texture> Screenshot();
// Writes a PNG file, or throws.
void SaveScreenshot(const std::filesystem::path& file);

}  // namespace Stage
