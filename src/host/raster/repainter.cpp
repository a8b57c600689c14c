#include "host/raster/repainter.h"

#include <algorithm>
#include <span>
#include <utility>

#include "host/thread_crew.h"

using Clip = QuadList::Clip;

const std::vector<Clip>& Repainter::Repaint(Texture& picture, const QuadList& list) {
  // Until this list is repainted, nothing is painted ahead over it.
  lastList = nullptr;
  const std::vector<Clip>& changes = tiles.Compare(list);
  const Vector2Int count = tiles.Tiles();
  const bool isLeftOut = underlay.Size() != picture.Size() || picturesLeftOut > 0;
  if (picturesLeftOut > 0) --picturesLeftOut;
  if (underlay.Size() != picture.Size()) {
    underlay = Texture(picture.Size());
    // Every tile then changes from its lowest layer, and the underlay is filled anew.
    underlaid.assign(static_cast<size_t>(count.x) * count.y, 0);
  }
  beneath.clear();
  above.clear();
  copies.clear();
  const size_t quads = list.Quads().size();
  size_t paintedWhole = 0;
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
        ++paintedWhole;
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
  // A frame that paints much beneath as well paints in two goes, with the helpers that the two call for.
  const int64_t beneathWork = beneath.empty() ? 0 : PaintWorkOf(list, beneath);
  const int64_t frameWork =
      beneathWork < ThreadCrew::kLeastPaintWorkShared ? 0 : beneathWork + PaintWorkOf(list, above);
  PaintInto(underlay, list, beneath, frameWork);
  copyBoxes.clear();
  for (const PaintArea& copy : copies) copyBoxes.push_back(copy.clip);
  CopyBoxes(underlay, picture, copyBoxes);
  PaintInto(picture, list, above, frameWork);
  lastList = &list;
  lastQuads = quads;
  stillTiles.clear();
  nextStill = std::nullopt;
  // A view that came in over most of the last picture, as a run's first sight of the mine does, or a
  // camera that moves, has its ground painted ahead once it stands still; the pictures left out have
  // not.
  if (!isLeftOut && paintedWhole * 2 >= underlaid.size()) isAheadWanted = true;
  return changes;
}

bool Repainter::PaintGroundAhead(const QuadList& list, std::chrono::steady_clock::time_point deadline) {
  // About a tenth of a millisecond of painting between looks at the clock.
  constexpr size_t kTilesAtATime = 32;
  const size_t quads = list.Quads().size();
  if (!isAheadWanted || &list != lastList || quads != lastQuads || list.Size() != underlay.Size()) return true;
  if (!nextStill) {
    for (size_t tile = 0; tile < underlaid.size(); ++tile) {
      if (underlaid[tile] == 0 && tiles.SameLayers(tile) == ChangedTiles::kUnchanged) stillTiles.push_back(tile);
    }
    nextStill = 0;
  }
  size_t& next = *nextStill;
  while (next < stillTiles.size()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ahead.clear();
    grounds.clear();
    for (; next < stillTiles.size() && grounds.size() < kTilesAtATime; ++next) {
      const size_t tile = stillTiles[next];
      const uint32_t ground = GroundOf(list, tile);
      if (ground == 0) continue;
      const std::span<const ChangedTiles::Layer> layers = tiles.Layers(tile);
      Add(ahead, tiles.PixelsOf(tile), 0, ground < layers.size() ? layers[ground].order : quads);
      grounds.emplace_back(tile, ground);
    }
    PaintInto(underlay, list, ahead);
    for (const auto& [tile, ground] : grounds) underlaid[tile] = ground;
  }
  // Once, over the tiles that stood still: those that an animation keeps changing are left as they are.
  if (!stillTiles.empty()) isAheadWanted = false;
  return true;
}

uint32_t Repainter::GroundOf(const QuadList& list, size_t tile) const {
  const int least = std::min(list.Size().x, list.Size().y) / 4;
  const QuadList::Clip whole{{0, 0}, list.Size()};
  const std::span<const ChangedTiles::Layer> layers = tiles.Layers(tile);
  uint32_t ground = 0;
  for (; ground < layers.size(); ++ground) {
    const QuadList::Clip box = QuadRules::PixelsWithin(list.Quads()[layers[ground].order].pixels, whole);
    if (box.max.x - box.min.x < least || box.max.y - box.min.y < least) break;
  }
  return ground;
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
