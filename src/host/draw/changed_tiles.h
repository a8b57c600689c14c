// Finds the parts of a picture that a new draw list paints otherwise than the last one did, so that
// a window that keeps its picture paints and shows only those again. A tile is known by a digest of
// the background and of every quad that touches it, in order, with its clip and the version of its
// texture: equal digests mean equal pixels, as long as the list's size stays.
//
// A large quad leaves out the tiles where its texels are all clear, for there it paints nothing,
// whatever its colour: a sky of stars that twinkles then repaints only around its stars. Which
// tiles those are is kept from one frame to the next while the quad stays where it is.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/draw/draw_list.h"

class ChangedTiles {
 public:
  static constexpr int kSide = 16;

  // The boxes of pixels, from the top left, whose tiles the list paints otherwise than the last list
  // given; the whole picture at first, after `Forget`, and when the size differs. Neighbouring tiles
  // are joined into boxes.
  const std::vector<DrawList::Clip>& Compare(const DrawList& list);
  void Forget();

 private:
  // Which tiles of a quad's reach it paints something in, row by row.
  struct Coverage {
    std::vector<bool> tiles;
    uint64_t frame = 0;
  };

  // How many texels of a region of a texture are not clear, summed from the region's top left to
  // each texel, one row and column more than the region: whether a box is clear is then four reads.
  // A quad that moves over the picture keeps its texels, and so its counts.
  struct Counts {
    uint64_t version = 0;
    Vector2Int min{};
    Vector2Int max{};
    std::vector<uint32_t> sums;
    uint64_t frame = 0;
  };

  void Digest(const DrawList& list);
  const Counts& CountsOf(const Texture& texture, Vector2Int min, Vector2Int max);
  const std::vector<bool>* CoverageOf(const DrawList::Batch& batch, const DrawList::Quad& quad,
                                      const DrawList::Clip& reach, uint64_t key);
  void Join(const std::vector<bool>& changed);

  Vector2Int size{};
  Vector2Int tiles{};
  std::vector<uint64_t> last;
  std::vector<uint64_t> next;
  std::vector<DrawList::Clip> boxes;
  std::unordered_map<uint64_t, Coverage> coverages;
  std::unordered_map<uint64_t, Counts> counts;
  uint64_t frame = 0;
};
