#include "host/raster/repainter.h"

#include <span>

using Clip = QuadList::Clip;

const std::vector<Clip>& Repainter::Repaint(Texture& picture, const QuadList& list) {
  const std::vector<Clip>& changes = tiles.Compare(list);
  const Vector2Int count = tiles.Tiles();
  if (underlay.Size() != picture.Size()) {
    underlay = Texture(picture.Size());
    // Every tile then changes from its lowest layer, and the underlay is filled anew.
    underlaid.assign(static_cast<size_t>(count.x) * count.y, 0);
  }
  beneath.clear();
  above.clear();
  copies.clear();
  const size_t quads = list.Quads().size();
  for (int y = 0; y < count.y; ++y) {
    for (int x = 0; x < count.x; ++x) {
      const size_t tile = static_cast<size_t>(y) * count.x + x;
      const uint32_t same = tiles.SameLayers(tile);
      if (same == ChangedTiles::kUnchanged) continue;
      const Clip clip = tiles.PixelsOf(tile);
      // Beyond the pixels that changed, the picture is right as it is.
      const Clip& changed = tiles.Changed(tile);
      const std::span<const ChangedTiles::Layer> layers = tiles.Layers(tile);
      const auto orderOf = [&](uint32_t layer) { return layer < layers.size() ? layers[layer].order : quads; };
      uint32_t& kept = underlaid[tile];
      if (same == 0) {
        kept = 0;
        // What lies beneath a quad that hides the tile whole is not painted.
        Add(above, changed, tiles.IsHidden(tile) ? layers.front().order : 0, quads);
        continue;
      }
      // Layers that stayed below the lowest change since the underlay was painted are there still, and
      // the underlay rises to the lowest change; a change beneath it starts it again.
      const uint32_t from = kept <= same ? kept : 0;
      if (from < same) Add(beneath, clip, from == 0 ? 0 : orderOf(from), orderOf(same));
      kept = same;
      Add(copies, changed, 0, 0);
      if (same < layers.size()) Add(above, changed, orderOf(same), quads);
    }
  }
  PaintInto(underlay, list, beneath);
  copyBoxes.clear();
  for (const PaintArea& copy : copies) copyBoxes.push_back(copy.clip);
  CopyBoxes(underlay, picture, copyBoxes);
  PaintInto(picture, list, above);
  return changes;
}

// Tiles side by side in a row that paint the same quads become one area.
void Repainter::Add(std::vector<PaintArea>& areas, const Clip& clip, size_t first, size_t end) {
  if (clip.IsEmpty()) return;
  if (!areas.empty()) {
    PaintArea& last = areas.back();
    if (last.first == first && last.end == end && last.clip.max.x == clip.min.x && last.clip.min.y == clip.min.y &&
        last.clip.max.y == clip.max.y) {
      last.clip.max.x = clip.max.x;
      return;
    }
  }
  areas.push_back({clip, first, end});
}
