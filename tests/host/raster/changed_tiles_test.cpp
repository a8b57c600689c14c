// The changed tiles keep each tile's layers from frame to frame and lay down again only those that a
// few quads land on. Whatever way a tile was laid down, and however long it kept its layers, it must
// hold the layers that laying the list down anew gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/raster/changed_tiles.h"
#include "host/raster/quad_list.h"

namespace {

constexpr Vector2Int kSize{160, 128};

struct Spot {
  Vector2 position;
  float size;
  bool isOpaque;
};

void List(QuadList& list, const std::vector<Spot>& spots, const TextureRegion& soft, const TextureRegion& solid) {
  list.Begin(kSize, Color::FromRgb(0x203040));
  for (const Spot& spot : spots) {
    list.AddRegion(spot.isOpaque ? solid : soft, Affine::Placing(spot.position), {{0, 0}, {spot.size, spot.size}},
                   Color::White());
  }
}

TEST(ChangedTilesTest, TilesKeptOverManyFramesHoldTheLayersOfTilesLaidDownAnew) {
  const auto white = std::make_shared<Texture>(Vector2Int{1, 1}, Color::White());
  const TextureRegion solid{white, {{0, 0}, {1, 1}}, true, {{0, 0}, {1, 1}}};
  auto disc = std::make_shared<Texture>(Vector2Int{8, 8});
  for (int y = 2; y < 6; ++y) std::fill_n(disc->Row(y) + 2, 4, 0x80808080u);
  const TextureRegion soft{disc, {{0, 0}, {8, 8}}};

  // Many small spots over one another and over opaque blocks that hide whole tiles.
  std::vector<Spot> spots;
  for (int index = 0; index < 40; ++index) {
    spots.push_back({{static_cast<float>(index * 37 % 150), static_cast<float>(index * 23 % 120)},
                     12.0f + static_cast<float>(index % 3) * 9,
                     index % 9 == 4});
  }
  ChangedTiles kept;
  for (int frame = 0; frame < 160; ++frame) {
    // Mostly one spot moves, so that only its tiles are laid down again; now and then every spot
    // moves, and all tiles are laid down anew; and now and then a block moves, and what it hides changes.
    const bool isAllMoving = frame % 37 == 36;
    for (size_t index = 0; index < spots.size(); ++index) {
      if (isAllMoving || index == static_cast<size_t>(frame * 7) % spots.size() ||
          (spots[index].isOpaque && frame % 11 == 0)) {
        spots[index].position += Vector2{static_cast<float>(frame % 5) - 2, static_cast<float>(frame % 3) - 1};
      }
    }
    QuadList list;
    List(list, spots, soft, solid);
    kept.Compare(list);
    ChangedTiles anew;
    anew.Compare(list);

    ASSERT_EQ(kept.Tiles(), anew.Tiles());
    for (size_t tile = 0; tile < static_cast<size_t>(anew.Tiles().x) * anew.Tiles().y; ++tile) {
      const auto keptLayers = kept.Layers(tile), newLayers = anew.Layers(tile);
      ASSERT_EQ(keptLayers.size(), newLayers.size()) << "frame " << frame << ", tile " << tile;
      for (size_t layer = 0; layer < newLayers.size(); ++layer) {
        EXPECT_EQ(keptLayers[layer].digest, newLayers[layer].digest) << "frame " << frame << ", tile " << tile;
        EXPECT_EQ(keptLayers[layer].order, newLayers[layer].order) << "frame " << frame << ", tile " << tile;
      }
      EXPECT_EQ(kept.IsHidden(tile), anew.IsHidden(tile)) << "frame " << frame << ", tile " << tile;
    }
  }
}

}  // namespace
