// The picture of the last list given, painted again only in the tiles where the next list paints
// otherwise (`ChangedTiles`). Beside it lies an underlay, which holds each tile painted with only its layers beneath
// the lowest that changed there when it last changed. Where small things move over a still scene, a
// tile that changes is copied from the underlay, and only the layers from the lowest change up are
// painted over it: the sky, the stars and the ground beneath a walking hero are painted once.
#pragma once

#include <cstdint>
#include <vector>

#include "host/raster/changed_tiles.h"
#include "host/raster/painter.h"

class Repainter {
 public:
  // Paints the list into the picture, which is the one given last, as it was left, unless it has
  // another size; returns the boxes of pixels painted again, as `ChangedTiles::Compare` gives them.
  const std::vector<QuadList::Clip>& Repaint(Texture& picture, const QuadList& list);
  // The next picture is painted whole.
  void Forget() { tiles.Forget(); }

 private:
  void Add(std::vector<PaintArea>& areas, const QuadList::Clip& clip, size_t first, size_t end);

  ChangedTiles tiles;
  Texture underlay{{0, 0}};
  // For each tile, how many of its layers the underlay holds.
  std::vector<uint32_t> underlaid;
  std::vector<PaintArea> beneath;
  std::vector<PaintArea> above;
  // Copied from the underlay; as areas, to be joined as they are.
  std::vector<PaintArea> copies;
  std::vector<QuadList::Clip> copyBoxes;
};
