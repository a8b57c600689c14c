// Paints a draw list into a texture with the processor alone: for screenshots, for cameras that
// render to a texture, and for the window of a machine without a graphics card. SDL's own software
// renderer neither filters nor places between pixels, which makes turning limbs ragged and scrolling uneven.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "host/raster/quad_list.h"

class ThreadCrew;

// The target has the list's size.
void PaintInto(Texture& target, const QuadList& list);
// Paints only the areas, in pixels from the top left, and leaves the rest of the target as it was.
// Every pixel painted is the one that painting the whole picture would give. The areas do not overlap.
void PaintInto(Texture& target, const QuadList& list, std::span<const QuadList::Clip> areas);

// A box of pixels, from the top left, in which only the list's quads from `first` to before `end` are
// painted, in order. From the list's first quad they go over its background; from a later one, over the
// pixels already there, which are then to be what the quads before `first` paint. Painting a box in
// two goes, one up to a quad and one from it, gives the pixels that painting it at once does. The
// boxes of one call do not overlap: they are painted side by side, at the same time.
struct PaintArea {
  QuadList::Clip clip;
  size_t first = 0;
  size_t end = std::numeric_limits<size_t>::max();
};
// `frameWork` is what the frame paints in all (`PaintWorkOf` its goes), when this painting is one of
// several goes of it. Helpers are woken for that, so that each go of a heavy frame has the helpers that
// its whole work calls for.
void PaintInto(Texture& target, const QuadList& list, std::span<const PaintArea> areas, int64_t frameWork = 0);

// About what painting the areas takes, in the one measure by which the painter wakes its helpers
// (`ThreadCrew::kPaintWorkGrain`): the areas' pixels once, for the background or the lowest quad, and
// those of each quad laid on them once more, where a quad that shows its texels as they are costs a
// fraction of one that filters them. A small area deep in see-through quads, as a burst of dust over
// a landing is, takes as long as a wide one under a single layer.
int64_t PaintWorkOf(const QuadList& list, std::span<const PaintArea> areas);

// While one lives, a painting on its thread into its target that paints at least half of the target
// tells it, on that thread and as it goes, of the bands of rows that it is done with, each once, from
// the top mostly: what the painting paints there is painted, and the rest of those rows it leaves as
// they were. The window can then take up the top of the picture while the bottom is painted.
class RowsWatch {
 public:
  RowsWatch(const Texture& target, std::function<void(Texture::Rows)> done);
  RowsWatch(const RowsWatch&) = delete;
  ~RowsWatch();

  const Texture& target;
  const std::function<void(Texture::Rows)> done;

 private:
  RowsWatch* const outer;
};

// Copies the boxes of pixels, from the top left, of one picture into another, each `shift` pixels
// further right there, and marks the rows written as changed. The painter's threads share the work
// of many boxes: a whole picture is several megabytes. The boxes lie within both pictures.
void CopyBoxes(const Texture& from, Texture& to, std::span<const QuadList::Clip> boxes, int shift = 0);

// The threads that help the caller paint, and sleep in between; work that goes with the painting,
// such as taking the picture to the window, can share them.
ThreadCrew& PainterCrew();
constexpr int kPainterHelpers = 3;

// The sets of instructions the painter can use on this processor, widest first; it uses the first
// unless told otherwise. Any of them paints the same picture.
std::vector<std::string_view> PainterPaths();
// Throws for a path this processor lacks.
void UsePainterPath(std::string_view name);
