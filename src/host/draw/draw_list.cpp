/*
 * Turns sprites into quads in pixels. The sprite methods map their area through the current
 * `View`, return early when `Shows` refuses it, choose an atlas region for the size in pixels, and
 * pass on positions with matching fractions of the sprite. View and clip are read during the call,
 * so both must be set before it. The sliced, tiled and sector forms fall back on `AddSprite` where
 * a single stretched quad will do.
 */
#include "host/draw/draw_list.h"

#include <algorithm>

#include "base/math.h"
#include "host/draw/atlas.h"
#include "host/draw/sprite.h"

namespace {

Rect PartOf(const Rect& area, const Rect& fractions) {
  return {area.position + area.size * fractions.position, area.size * fractions.size};
}

// Rectangles that do not meet give a negative size, which `IsEmpty` catches.
Rect Intersection(const Rect& a, const Rect& b) {
  const Vector2 min = glm::max(a.Min(), b.Min());
  return {min, glm::min(a.Max(), b.Max()) - min};
}

// Written as a negation so that a size that is not a number counts as empty too.
bool IsEmpty(const Rect& rect) { return !(rect.size.x > 0 && rect.size.y > 0); }

// `stretch` is how many pixels one design unit of the sprite takes along each axis.
const AtlasRegion& RegionOf(const Sprite* sprite, Vector2 stretch, const Paint& paint) {
  if (!sprite) return Atlas::White();
  return Atlas::Find(*sprite, Atlas::PixelsPerUnitFor(stretch), paint.blend == Blend::Silhouette);
}

const AtlasRegion& RegionOf(const Sprite* sprite, const Affine& toPixels, Vector2 size, const Paint& paint) {
  // An area 50 units wide at 2 pixels a unit, showing a sprite 100 units wide, gives a stretch of
  // 1. A null sprite has no size to divide by.
  return RegionOf(sprite, sprite ? toPixels.Scale() * size / sprite->Size() : Vector2{}, paint);
}

// Where a ray from the centre of the unit square leaves it.
Vector2 EdgeOfSquare(float degrees) {
  const Vector2 ray{std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
  // Dividing by the longer component pushes the ray out to a side: 0 degrees gives (1, 0.5), 45
  // degrees gives (1, 1).
  return 0.5f + ray * 0.5f / std::max(std::abs(ray.x), std::abs(ray.y));
}

}  // namespace

void DrawList::AddRect(const Affine& toWorld, const Rect& area, Paint paint) {
  AddRegion(Atlas::White(), toWorld, area, paint);
}

void DrawList::AddSprite(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint,
                         const Rect& shown) {
  const Affine toPixels = View() * toWorld;
  if (IsEmpty(shown) || !Shows(toPixels, area, paint)) return;
  const Rect part = Intersection(shown, kWhole);
  // The region is chosen for the full area, so a bar keeps its region as it fills. The same part
  // cuts area and sprite: a quarter of a bar shows a quarter of the picture, not all of it
  // squeezed.
  AddPart(RegionOf(sprite, toPixels, area.size, paint), toPixels, PartOf(area, part), part, Tint(paint));
}

void DrawList::AddSliced(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint, float borderScale,
                         const Rect& shown) {
  if (!sprite || sprite->Border().IsEmpty()) return AddSprite(sprite, toWorld, area, paint, shown);
  const Affine toPixels = View() * toWorld;
  if (IsEmpty(area) || !Shows(toPixels, area, paint)) return;

  const SpriteBorder& border = sprite->Border();
  const Vector2 low{border.left, border.bottom}, high{border.right, border.top};
  // Each axis shrinks by itself: borders of 20 and 20 in a width of 30 get a scale of 0.75, so 15
  // each and no middle. The lower bound avoids dividing by zero on an axis without borders.
  const Vector2 scale = glm::min(Vector2(borderScale), area.size / glm::max(low + high, 1e-3f));
  const Corners cuts{area.Min(), area.Min() + low * scale, area.Max() - high * scale, area.Max()};
  const Corners fractions{Vector2{0, 0}, low / sprite->Size(), 1.0f - high / sprite->Size(), Vector2{1, 1}};

  const AtlasRegion& region = RegionOf(sprite, toPixels.Scale() * borderScale, paint);
  const Rect window = PartOf(area, shown);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const auto cell = [x, y](const Corners& at) {
        return Rect::FromCorners({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y});
      };
      const Rect slice = cell(cuts);
      const Rect part = Intersection(slice, window);
      if (IsEmpty(part)) continue;
      // What the window leaves of this slice, as fractions of it, so that the source is cut by the
      // same share.
      const Rect share{(part.position - slice.position) / slice.size, part.size / slice.size};
      // Filtering would smear the border's last texel far into a stretched middle.
      Rect source = cell(fractions);
      // Only the stretched axis of a middle slice moves in, by one texel a side; the 0.45 limit
      // leaves at least a tenth of a tiny source.
      const Vector2 inset = Vector2(x == 1, y == 1) * glm::min(1.0f / region.texels.size, source.size * 0.45f);
      source = {source.position + inset, source.size - 2.0f * inset};
      AddPart(region, toPixels, part, PartOf(source, share), Tint(paint));
    }
  }
}

void DrawList::AddTiled(const Sprite* sprite, const Affine& toWorld, const Rect& area, Vector2 tileSize, Paint paint) {
  const Affine toPixels = View() * toWorld;
  if (!Shows(toPixels, area, paint)) return;
  const Vector2 tilePixels = toPixels.Scale() * tileSize;
  // Tiles under a pixel become one stretched sprite, which also keeps the loops below short and
  // their divisions away from zero.
  if (!(tilePixels.x >= 1 && tilePixels.y >= 1)) return AddSprite(sprite, toWorld, area, paint);

  const Clip& clip = CurrentClip();
  // The clip is brought back into the area's own units, so that only tiles near what can be seen
  // are visited.
  const Rect seen = Intersection(area, toPixels.Inverse().Bounds({clip.min, clip.max - clip.min}));
  // Counted in tiles: with tiles of 10, a view from 25 to 47 gives 2.5 and 4.7, so columns 2, 3
  // and 4 are drawn.
  const Vector2 first = (seen.Min() - area.Min()) / tileSize, end = (seen.Max() - area.Min()) / tileSize;
  const AtlasRegion& region = RegionOf(sprite, toPixels, tileSize, paint);
  DropWhatIsCovered(region, toPixels, area, Tint(paint));
  for (int y = FloorToInt(first.y); y < end.y; ++y) {
    for (int x = FloorToInt(first.x); x < end.x; ++x) {
      const Vector2 min = area.Min() + tileSize * Vector2(x, y);
      const Vector2 max = glm::min(area.Min() + tileSize * Vector2(x + 1, y + 1), area.Max());
      // A tile cut by the area's edge shows less of the sprite instead of shrinking it: 5 units
      // left of a tile of 10 show its first half.
      AddQuad(region, Mapped(toPixels, CornersOf(min, max)), CornersOf({{}, (max - min) / tileSize}), Tint(paint));
    }
  }
}

void DrawList::AddSector(const Sprite* sprite, const Affine& toWorld, const Rect& area, float startDegrees,
                         float sweepDegrees, Paint paint) {
  if (std::abs(sweepDegrees) >= 360) return AddSprite(sprite, toWorld, area, paint);
  const Affine toPixels = View() * toWorld;
  if (!Shows(toPixels, area, paint)) return;

  const AtlasRegion& region = RegionOf(sprite, toPixels, area.size, paint);
  const Affine squareToPixels = toPixels * Affine::Placing(area.position, area.size);
  // A negative sweep starts from its far end, so the loop always runs upwards: 90 degrees with a
  // sweep of -60 becomes 30 to 90.
  float from = std::fmod(startDegrees + std::min(sweepDegrees, 0.0f), 360.0f);
  const float end = from + std::abs(sweepDegrees);
  // Wedges break at the square's corners, so that each has a straight outer edge: 30 to 90 becomes
  // 30 to 45 and 45 to 90. The first corner lies strictly beyond `from`, so no wedge is empty.
  for (float corner = std::floor((from + 45) / 90) * 90 + 45; from < end; corner += 90) {
    const float to = std::min(corner, end);
    // The last point is repeated to make a triangle of a quad. The points serve as both positions
    // and sprite fractions.
    const Corners wedge{Vector2{0.5f, 0.5f}, EdgeOfSquare(from), EdgeOfSquare(to), EdgeOfSquare(to)};
    AddQuad(region, Mapped(squareToPixels, wedge), wedge, Tint(paint));
    from = to;
  }
}

void DrawList::AddShape(const Sprite* sprite, const Corners& world, const Corners& fractions, Paint paint) {
  const Corners pixels = Mapped(View(), world);
  const Rect box = Rect::FromCorners(glm::min(glm::min(pixels[0], pixels[1]), glm::min(pixels[2], pixels[3])),
                                     glm::max(glm::max(pixels[0], pixels[1]), glm::max(pixels[2], pixels[3])));
  if (!Shows({}, box, paint)) return;
  // A free shape has no area to measure a stretch from, so its sharpness follows the picture's
  // width alone.
  const float pixelsPerUnit = Size().x / Sprite::kUnitsPerCell / 10;
  AddQuad(RegionOf(sprite, Vector2(pixelsPerUnit), paint), pixels, fractions, Tint(paint));
}
