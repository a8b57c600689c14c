// The picture of the last list given, painted again only in the tiles where the next list paints
// otherwise (`ChangedTiles`). Beside it lies an underlay, which holds each tile painted with only its layers beneath
// the lowest that changed there when it last changed. Where small things move over a still scene, a
// tile that changes is copied from the underlay, and only the layers from the lowest change up are
// painted over it: the sky, the stars and the ground beneath a walking hero are painted once.
//
// A tile that has stood still since it was last painted whole has nothing in the underlay, and the
// first change above its ground would paint that ground again, beneath: a blast that clears rocks off
// half the window and raises dust over the rest. Time that frames leave over paints such tiles'
// ground into the underlay ahead.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "host/raster/changed_tiles.h"
#include "host/raster/painter.h"

class Repainter {
 public:
  // Paints the list into the picture, which is the one given last, as it was left, unless it has
  // another size; returns the boxes of pixels painted again, as `ChangedTiles::Compare` gives them.
  const std::vector<QuadList::Clip>& Repaint(Texture& picture, const QuadList& list);
  // The next picture is painted whole.
  void Forget() {
    tiles.Forget();
    lastList = nullptr;
    picturesLeftOut = kPicturesLeftOut;
  }

  // Paints into the underlay, until the deadline, the ground of tiles that stood still in the list
  // last repainted and hold nothing there: their lowest layers, up to the first quad that spans less
  // than a quarter of the picture's shorter side either way, as the rocks and sprites that stand on
  // the ground do. Whatever changes there later is then painted from no lower than before. This is
  // done once after each repaint that painted most of the picture whole, but for a picture of a new
  // size and the two after `Forget`, in the first frame that finds tiles standing still. `list` is the
  // one last repainted, as it was; another does nothing. Returns whether nothing is left to paint ahead.
  bool PaintGroundAhead(const QuadList& list, std::chrono::steady_clock::time_point deadline);

 private:
  void Add(std::vector<PaintArea>& areas, const QuadList::Clip& clip, size_t first, size_t end);
  // How many of the tile's lowest layers, in the list last compared, are its ground.
  uint32_t GroundOf(const QuadList& list, size_t tile) const;

  ChangedTiles tiles;
  Texture underlay{{0, 0}};
  // For each tile, how many of its layers the underlay holds.
  std::vector<uint32_t> underlaid;
  std::vector<PaintArea> beneath;
  std::vector<PaintArea> above;
  // Copied from the underlay; as areas, to be joined as they are.
  std::vector<PaintArea> copies;
  std::vector<QuadList::Clip> copyBoxes;
  // The list last repainted, only to be known again; and the tiles whose ground may be painted ahead.
  const QuadList* lastList = nullptr;
  size_t lastQuads = 0;
  // Whether a view that came in over most of the picture still has its ground to paint ahead.
  bool isAheadWanted = false;
  // The window forgets its picture when it gets a surface, at its first picture or a new size, and the
  // screen that comes in next, the home screen after the loading picture at launch, opens and stays:
  // painting its ground ahead would only spend the underlay's memory and the time.
  static constexpr int kPicturesLeftOut = 2;
  int picturesLeftOut = 0;
  // Found at the first call after a repaint, then painted one after another.
  std::vector<uint32_t> stillTiles;
  std::optional<size_t> nextStill;
  std::vector<PaintArea> ahead;
  std::vector<std::pair<size_t, uint32_t>> grounds;
};
