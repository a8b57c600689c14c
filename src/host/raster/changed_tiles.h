// Finds the parts of a picture that a new draw list paints otherwise than the last one did, so that
// a window that keeps its picture paints and shows only those again. A tile is known by a digest of
// the background and of every quad that touches it, in order, with its clip and the version of its
// texture: equal digests mean equal pixels, as long as the list's size stays. Where only a few quads
// land otherwise than the quad in their place in the last list did, each tile keeps its layers and
// only the tiles those land on, or landed on, are gone over again: a still screen costs in proportion
// to what moves. A list where many do, as when the camera moves, or of another number of quads, is
// gone over whole in one run.
//
// A large quad leaves out the tiles where its texels are all clear, for there it paints nothing,
// whatever its colour: a sky of stars that twinkles then repaints only around its stars. Which
// tiles those are is kept from one frame to the next while the quad stays where it is. A tile that a
// quad covers whole with opaque pixels shows nothing of the quads before it, and leaves them out.
//
// `Repainter` keeps, beside the picture, the tiles painted with only their lowest layers, and paints a
// tile that changes again from there.
#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/raster/painter.h"
#include "host/raster/quad_list.h"

class ChangedTiles {
 public:
  static constexpr int kSide = 16;

  // The boxes of pixels, from the top left, whose tiles the list paints otherwise than the last list
  // given; the whole picture at first, after `Forget`, and when the size differs. Neighbouring tiles
  // are joined into boxes.
  const std::vector<QuadList::Clip>& Compare(const QuadList& list);
  void Forget();

  // A quad that may paint in a tile: its order in the list, a digest of what it paints there, and one
  // of where it lies and what it shows, which leaves out its colour.
  struct Layer {
    uint64_t digest;
    uint64_t place;
    size_t order;
  };
  static constexpr uint32_t kUnchanged = std::numeric_limits<uint32_t>::max();

  // Tiles across and down, counted row by row from the top left.
  Vector2Int Tiles() const { return tiles; }
  // The layers of the tile in the list last compared, from the lowest.
  std::span<const Layer> Layers(size_t tile) const {
    if (isByTile) return tileLayers[tile];
    return std::span(layers).subspan(starts[tile], starts[tile + 1] - starts[tile]);
  }
  // How many of the tile's lowest layers the list last compared paints as the one before it did, or
  // `kUnchanged` when the tile is the same. None when the background or the size changed.
  uint32_t SameLayers(size_t tile) const { return same[tile]; }
  // Whether the tile's lowest layer in the list last compared covers it whole with opaque pixels.
  bool IsHidden(size_t tile) const { return hiders[tile] != 0; }
  // The pixels of a tile that changed, from the top left: all of it, unless only the colours of its
  // quads changed, and then those around the texels they show there that are not clear. A sky of
  // stars that twinkles repaints around its stars.
  const QuadList::Clip& Changed(size_t tile) const { return changes[tile]; }

 private:
  // The tiles of a quad's reach that it paints something in, row by row, each as its row below the
  // reach's first, shifted up by `kRowShift`, and its column right of it.
  struct Coverage {
    std::vector<uint32_t> tiles;
    bool isKnown = false;
    // The frame it was last asked for, and the first of those in a row.
    uint64_t frame = 0;
    uint64_t since = 0;
    // The counts it was worked out from, kept while the quad stands still: when it moves on, it will
    // mostly ask for the same ones.
    std::optional<uint64_t> countsKey;
  };
  static constexpr int kRowShift = 16;

  // How many texels of a region of a texture are not clear, summed from the region's top left to
  // each texel, one row and column more than the region: whether a box is clear is then four reads.
  // A quad that moves over the picture keeps its texels, and so its counts, which also outlast
  // writes to other parts of its texture. The sums are kept only modulo 2^16, in half the memory of
  // whole ones: the four reads still give the count of a box of fewer texels than that.
  using Sum = uint16_t;
  static constexpr int64_t kMostTexelsCounted = int64_t{std::numeric_limits<Sum>::max()};
  struct Counts {
    uint64_t version = 0;
    Vector2Int min{};
    Vector2Int max{};
    std::vector<Sum> sums;
    uint64_t frame = 0;
    // Held while the counts are made or checked.
    std::mutex turn;
  };

  // The tiles a quad paints in: those of its reach from `first` to `last`, or of its coverage, which
  // it hides whole within `hidden`. Once landed, they lie in `landed`, the first at `begin`.
  struct Touch {
    Vector2Int first;
    Vector2Int last;
    QuadList::Clip hidden;
    const Coverage* coverage;
    Layer layer;
    uint32_t begin = 0;
    uint32_t end = 0;
    // Whether it lands on the same tiles and paints the same there as the touch in its place did in
    // the last frame.
    bool IsAsBefore(const Touch& before) const {
      return layer.digest == before.layer.digest && layer.place == before.layer.place &&
             layer.order == before.layer.order && first == before.first && last == before.last &&
             hidden == before.hidden && coverage == before.coverage;
    }
  };
  // A coverage to be worked out, for the quad of the batch that reaches so far, and its touch.
  struct Uncovered {
    Coverage* coverage;
    const QuadList::Batch* batch;
    const QuadList::Quad* quad;
    QuadList::Clip reach;
    size_t touch;
  };

  // Whether the layers were kept from the last frame and only some were written again.
  bool Digest(const QuadList& list, bool isLastKnown);
  void Land(Touch& touch, uint32_t index);
  void LayByTile();
  void LandAgain(const Touch& touch, uint32_t index);
  void Unland(const Touch& touch);
  void LayDown(uint32_t tile);
  const Counts& CountsOf(const Texture& texture, Vector2Int min, Vector2Int max, uint64_t& key);
  Coverage* CoverageOf(const QuadList::Quad& quad, const QuadList::Clip& reach, const QuadList::Clip& opaque,
                       uint64_t key);
  void Cover(const Uncovered& uncovered);
  void Join();
  QuadList::Clip ChangedPixels(const QuadList& list, const QuadList::Clip& tile, std::span<const Layer> now,
                               std::span<const Layer> before);

  Vector2Int size{};
  Vector2Int tiles{};
  std::optional<Pixel> background;
  // For each tile, where its layers start; one more at the end.
  std::vector<uint32_t> starts;
  std::vector<Layer> layers;
  std::vector<uint32_t> lastStarts;
  std::vector<Layer> lastLayers;
  std::vector<uint32_t> same;
  // Whether each tile is shown whole again, joined into boxes with its neighbours.
  std::vector<uint8_t> changed;
  std::vector<QuadList::Clip> changes;
  std::vector<Touch> touches;
  std::vector<Touch> lastTouches;
  // The tiles that each touch lands on, one touch after another, in a frame laid down in one run.
  std::vector<uint32_t> landed;
  // Whether the tiles keep their layers of their own, from frame to frame, rather than in `layers`.
  bool isByTile = false;
  // Each tile's layers from its hider up, and as they were before the tile was last laid down.
  std::vector<std::vector<Layer>> tileLayers;
  std::vector<std::vector<Layer>> tileLastLayers;
  // For each tile, the touches that land on it, hidden or not, in order.
  std::vector<std::vector<uint32_t>> touching;
  // The touches that are not as before and land on each tile, in order, until it is laid down.
  std::vector<std::vector<uint32_t>> arriving;
  std::vector<uint32_t> merged;
  // The tiles to be laid down again, and whether each is among them.
  std::vector<uint32_t> dirty;
  std::vector<uint8_t> isDirty;
  // Whether each touch is not as before.
  std::vector<uint8_t> isNew;
  // Where the next layer of each tile goes, as they are laid down.
  std::vector<uint32_t> filled;
  // For each tile, one more than the last of the touches that hides it, or 0.
  std::vector<uint32_t> hiders;
  std::vector<QuadList::Clip> boxes;
  std::unordered_map<uint64_t, Coverage> coverages;
  std::vector<Uncovered> uncovered;
  // The tiles that large quads standing somewhere new reach.
  std::vector<uint8_t> reached;
  // Coverages are worked out on several threads, which share the map of counts.
  std::mutex countsTurn;
  std::unordered_map<uint64_t, Counts> counts;
  // Where a quad paints within a tile, by the tile and the quad's place, kept while it is asked for.
  struct Tint {
    QuadList::Clip pixels;
    uint64_t frame = 0;
  };
  std::unordered_map<uint64_t, Tint> tints;
  uint64_t frame = 0;
};

// The picture of the last list given, painted again only in the tiles where the next list paints
// otherwise. Beside it lies an underlay, which holds each tile painted with only its layers beneath
// the lowest that changed there when it last changed. Where small things move over a still scene, a
// tile that changes is copied from the underlay, and only the layers from the lowest change up are
// painted over it: the sky, the stars and the ground beneath a walking hero are painted once.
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
