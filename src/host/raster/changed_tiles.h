// Finds the parts of a picture that a new draw list paints otherwise than the last one did, so that
// a window that keeps its picture paints and shows only those again. A tile is known by its layers:
// a digest of the background and of every quad that touches it, in order, with its clip and the
// version of its texture. Equal layers mean equal pixels, as long as the list's size stays. Each
// frame, every quad's touch says which tiles it lands on and what it paints there. Where only a few
// quads land otherwise than the quad in their place in the last list did, only the tiles those land
// on, or landed on, are laid down again: a still screen costs in proportion to what moves. A list
// where many do, as when the camera moves, or of another number of quads, has all its tiles laid
// down anew in one go.
//
// A large quad leaves out the tiles where its texels are all clear (`TileCoverage`). A tile that a
// quad covers whole with opaque pixels shows nothing of the quads before it, and leaves them out.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/raster/quad_list.h"
#include "host/raster/tile_coverage.h"

class ChangedTiles {
 public:
  static constexpr int kSide = TileCoverage::kSide;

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
  // The pixels of a tile, from the top left: those at the picture's right and bottom edges end there.
  QuadList::Clip PixelsOf(size_t tile) const { return Intersection(TileCoverage::PixelsOf(TileAt(tile)), {{}, size}); }
  // The layers of the tile in the list last compared, from the lowest: from its hider up.
  std::span<const Layer> Layers(size_t tile) const {
    return std::span(layers).subspan(stacks[tile].begin, stacks[tile].count);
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
  // What one quad of a frame touches: the tiles of its reach from `first` to `last`, or of its
  // coverage, which it hides whole within `hidden`, and what it paints there. Once landed, the tiles
  // lie in `landed`, the first at `begin`.
  struct Touch {
    Vector2Int first;
    Vector2Int last;
    QuadList::Clip hidden;
    const TileCoverage::Coverage* coverage;
    Layer layer;
    uint32_t begin = 0;
    uint32_t end = 0;
    // Its place as the quad gives it, and, once its texels were written while it was shown, the version
    // that they were written at, which its place carries from then on; else 0.
    uint64_t givenPlace = 0;
    uint64_t writtenAt = 0;
    // Whether it lands on the same tiles and paints the same there as the touch in its place did in
    // the last frame.
    bool IsAsBefore(const Touch& before) const {
      return layer.digest == before.layer.digest && layer.place == before.layer.place &&
             layer.order == before.layer.order && first == before.first && last == before.last &&
             hidden == before.hidden && coverage == before.coverage;
    }
  };

  // A tile's place across and down.
  Vector2Int TileAt(size_t tile) const { return {static_cast<int>(tile % tiles.x), static_cast<int>(tile / tiles.x)}; }
  // Whether the layers were kept from the last frame and only some were written again.
  bool Digest(const QuadList& list, bool isLastKnown);
  void MakeTouches(const QuadList& list);
  void WorkOutCoverages();
  bool IsMostlyReached(size_t moved);
  void LayDownAll();
  void LayDownAgain();
  void Land(Touch& touch, uint32_t index);
  void LearnWhatTouchesEachTile();
  void LandAgain(const Touch& touch, uint32_t index);
  void Unland(const Touch& touch);
  void LayDown(uint32_t tile);
  void Gather();
  void CompareTile(const QuadList& list, size_t tile, const std::vector<Layer>& laidBefore,
                   std::vector<QuadList::Clip>& parts);
  void Join();
  QuadList::Clip ChangedPixels(const QuadList& list, const QuadList::Clip& tile, std::span<const Layer> now,
                               std::span<const Layer> before);

  Vector2Int size{};
  Vector2Int tiles{};
  std::optional<Pixel> background;
  // Where a tile's layers lie, one after another, in `layers`.
  struct Stack {
    uint32_t begin = 0;
    uint32_t count = 0;
  };
  // Each tile's layers from its hider up, and as they were before the tile was last laid down. A frame
  // laid down all at once lays every tile's layers side by side in `layers`, tile after tile, and
  // leaves those of the frame before in `lastLayers`; a tile laid down again puts its new layers at
  // the end of `layers`, and leaves its old ones there to be compared with.
  std::vector<Layer> layers;
  std::vector<Layer> lastLayers;
  std::vector<Stack> stacks;
  std::vector<Stack> lastStacks;
  // How many of `layers` some tile's stack holds; the rest are left behind.
  size_t layersInUse = 0;
  // For each tile, one more than the last of the touches that hides it, or 0.
  std::vector<uint32_t> hiders;
  std::vector<uint32_t> same;
  // Whether each tile is shown whole again, joined into boxes with its neighbours.
  std::vector<uint8_t> changed;
  std::vector<QuadList::Clip> changes;
  std::vector<QuadList::Clip> boxes;

  std::vector<Touch> touches;
  std::vector<Touch> lastTouches;
  // The version of each texture that the last frame's quads showed.
  std::unordered_map<const Texture*, uint64_t> shownVersions;
  std::unordered_map<const Texture*, uint64_t> lastShownVersions;
  // The version each place given in the last frame was written at, for those that were.
  std::unordered_map<uint64_t, uint64_t> lastWrittenAt;
  // The version that the quad of this place showed in the last frame was written at, or 0.
  uint64_t WrittenBefore(uint64_t givenPlace, size_t index) const;
  // Whether each touch is not as before.
  std::vector<uint8_t> isNew;
  // The tiles that each touch lands on, one touch after another, in a frame laid down all at once.
  std::vector<uint32_t> landed;
  // Whether `touching` holds, for each tile, the touches of the last frame that land on it, in order;
  // a frame laid down all at once leaves it to be learnt again.
  bool knowsTouching = false;
  std::vector<std::vector<uint32_t>> touching;
  // The touches that are not as before and land on each tile, in order, until it is laid down.
  std::vector<std::vector<uint32_t>> arriving;
  std::vector<uint32_t> merged;
  // The tiles to be laid down again, and whether each is among them.
  std::vector<uint32_t> dirty;
  std::vector<uint8_t> isDirty;

  TileCoverage coverage;
  std::vector<TileCoverage::Uncovered> uncovered;
  // The tiles that large quads standing somewhere new reach.
  std::vector<uint8_t> reached;
  // Where a quad paints within a tile, by the tile and the quad's place, kept while it is asked for.
  struct Tint {
    QuadList::Clip pixels;
    uint64_t frame = 0;
    // The version of the quad's texture that it was worked out from.
    uint64_t version = 0;
  };
  std::unordered_map<uint64_t, Tint> tints;
  uint64_t frame = 0;
};
