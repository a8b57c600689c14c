/*
 * Fills a draw list from the cameras and from the handlers of one event, for the window or for a
 * texture of its own. `Compose` and `Screenshot` both end in `Fill`; they differ in the flag given
 * to `Atlas::BeginPicture`, which must come before the drawing. Only `Compose` heeds the held
 * frame.
 */
#include "host/draw/stage.h"

#include <fstream>
#include <optional>

#include "base/collections.h"
#include "base/process_state.h"
#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/draw_list.h"
#include "host/draw/picture_files.h"
#include "host/draw/text_layout.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/raster/painter.h"
#include "host/time.h"

namespace Stage {
namespace {

struct Hooks {
  Event<DrawList&, const Camera*> drawCanvases;
  std::optional<int> heldFrame;
};

// The cameras that no other holds in its stack.
std::vector<Camera*> BaseCameras() {
  const std::vector<Camera*> all = Camera::All();
  std::vector<Camera*> bases = all;
  for (const Camera* camera : all) {
    for (Camera* stacked : camera->stack) {
      // A camera that lists itself stays a base; erased, it would not be drawn at all.
      if (stacked != camera) std::erase(bases, stacked);
    }
  }
  // Whatever their depths, canvases lie over the world.
  std::ranges::stable_partition(bases, &Camera::drawsWorld);
  return bases;
}

void Fill(DrawList& list) {
  const std::vector<Camera*> cameras = BaseCameras();
  // After the partition the front camera is one that draws the world, if there is one, so its
  // background wins.
  list.Begin(Screen::Size(), cameras.empty() ? TextPaint::kInk : cameras.front()->background.WithAlpha(1));
  for (const Camera* camera : cameras) camera->Draw(list);
  list.SetView({});
  OnDrawCanvases().ForEachHandler([&](const auto& draw) { Log::Guard([&] { draw(list, nullptr); }); });
}

}  // namespace

Event<DrawList&, const Camera*>& OnDrawCanvases() { return ProcessState<Hooks>().drawCanvases; }

void Compose(DrawList& list) {
  // A list that has never been filled, or was for another size, has no picture to keep.
  if (ProcessState<Hooks>().heldFrame == Time::FrameCount() && list.Size() == Screen::Size()) return;
  Atlas::BeginPicture(true);
  Fill(list);
}

std::shared_ptr<Texture> PaintApart(const std::function<void(DrawList&)>& fill) {
  DrawList list;
  Atlas::BeginPicture(false);
  fill(list);
  auto picture = std::make_shared<Texture>(list.Size());
  PaintInto(*picture, list);
  return picture;
}

std::shared_ptr<Texture> Screenshot() { return PaintApart(Fill); }

// Nothing needs to clear this: the number stops matching once the frame count moves on.
void HoldThisFrame() { ProcessState<Hooks>().heldFrame = Time::FrameCount(); }

void SaveScreenshot(const std::filesystem::path& file) {
  std::ofstream stream(file, std::ios::binary);
  stream << EncodePng(*Screenshot(), false);
  // Closing writes out what is still buffered, so a failure there shows in the check below.
  stream.close();
  if (!stream) throw std::runtime_error("Cannot write " + file.string());
}

}  // namespace Stage
