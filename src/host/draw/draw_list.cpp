#include "host/draw/draw_list.h"

#include <algorithm>

#include "base/math.h"
#include "host/draw/atlas.h"
#include "host/draw/sprite.h"

namespace {

Corners CornersOf(const Rect& rect) {
  const Vector2 min = rect.Min(), max = rect.Max();
  return {min, {max.x, min.y}, max, {min.x, max.y}};
}

Corners Mapped(const Affine& map, const Corners& corners) {
  return {map.Point(corners[0]), map.Point(corners[1]), map.Point(corners[2]), map.Point(corners[3])};
}

Rect PartOf(const Rect& area, const Rect& fractions) {
  return {area.position + area.size * fractions.position, area.size * fractions.size};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const Vector2 min = glm::max(a.Min(), b.Min());
  return {min, glm::min(a.Max(), b.Max()) - min};
}

bool IsEmpty(const Rect& rect) { return !(rect.size.x > 0 && rect.size.y > 0); }

// `stretch` is how many pixels one design unit of the sprite takes along each axis.
const AtlasRegion& RegionOf(const Sprite* sprite, Vector2 stretch, const Paint& paint) {
  if (!sprite) return Atlas::White();
  // A sprite drawn out into a strip has little detail along it.
  const auto [least, most] = std::minmax({std::abs(stretch.x), std::abs(stretch.y)});
  return Atlas::Find(*sprite, std::min(most, least * 2), paint.blend == Blend::Silhouette);
}

const AtlasRegion& RegionOf(const Sprite* sprite, const Affine& toPixels, Vector2 size, const Paint& paint) {
  return RegionOf(sprite, sprite ? toPixels.Scale() * size / sprite->Size() : Vector2{}, paint);
}

// Where a ray from the centre of the unit square leaves it.
Vector2 EdgeOfSquare(float degrees) {
  const Vector2 ray{std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
  return 0.5f + ray * 0.5f / std::max(std::abs(ray.x), std::abs(ray.y));
}

// Upright when its first edge runs along x and its second along y, in pixels and texels alike.
bool IsUpright(const Corners& corners) {
  return corners[0].y == corners[1].y && corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
         corners[3].x == corners[0].x;
}

// The whole pixels whose centres lie in the box, less a margin.
DrawList::Clip PixelsWithin(Vector2 min, Vector2 max, float margin) {
  return {{CeilToInt(min.x - 0.5f + margin), CeilToInt(min.y - 0.5f + margin)},
          {FloorToInt(max.x - 0.5f - margin) + 1, FloorToInt(max.y - 0.5f - margin) + 1}};
}

// The opaque texels of an upright picture lie in a parallelogram on the screen; these are the
// pixels of the largest upright box about its centre, with the sides of the parallelogram's box in
// proportion, that lies within it. For an upright quad that is all of it.
DrawList::Clip OpaqueTexelsShown(const Corners& pixels, const Corners& texels, const Rect& opaque) {
  // Filtering reads the texels on either side of a pixel's centre; a texel and a pixel more on each
  // side leave room for rounding.
  constexpr float kTexelMargin = 1;
  constexpr float kPixelMargin = 1;
  const Vector2 low = glm::max(opaque.Min() + kTexelMargin, glm::min(texels[0], texels[2]));
  const Vector2 high = glm::min(opaque.Max() - kTexelMargin, glm::max(texels[0], texels[2]));
  if (!(low.x < high.x && low.y < high.y)) return {};

  // Where the texels lie along the quad's two edges, as fractions of them.
  const Vector2 span{texels[1].x - texels[0].x, texels[2].y - texels[1].y};
  const Vector2 from = (low - Vector2{texels[0].x, texels[1].y}) / span;
  const Vector2 to = (high - Vector2{texels[0].x, texels[1].y}) / span;
  const Vector2 across = (pixels[1] - pixels[0]) * (to.x - from.x), down = (pixels[2] - pixels[1]) * (to.y - from.y);
  const Vector2 centre =
      pixels[0] + (pixels[1] - pixels[0]) * (from.x + to.x) * 0.5f + (pixels[2] - pixels[1]) * (from.y + to.y) * 0.5f;
  const float determinant = across.x * down.y - across.y * down.x;
  if (!(std::abs(determinant) > 1e-6f)) return {};

  // A point at `offset` from the centre is inside while both of its fractions along the edges stay within a half.
  const Vector2 half = 0.5f * glm::max(glm::abs(Vector2{across.x, across.y}), glm::abs(Vector2{down.x, down.y}));
  const Vector2 alongAcross = glm::abs(Vector2{down.y, -down.x} / determinant);
  const Vector2 alongDown = glm::abs(Vector2{-across.y, across.x} / determinant);
  const float fit = std::min({1.0f, 0.5f / glm::dot(alongAcross, half), 0.5f / glm::dot(alongDown, half)});
  return PixelsWithin(centre - half * fit, centre + half * fit, kPixelMargin);
}

DrawList::Clip OpaquePixels(const AtlasRegion& region, const Corners& pixels, const Corners& texels, Pixel tint) {
  const bool isParallelogram = SquaredLength(pixels[0] + pixels[2] - pixels[1] - pixels[3]) < 1e-4f;
  if (tint >> 24 != 0xff || !isParallelogram || !IsUpright(texels)) return {};
  if (texels[0] != texels[2]) return OpaqueTexelsShown(pixels, texels, region.opaque);

  // A plain colour: the one texel it shows.
  const Vector2Int texel = glm::clamp(Vector2Int(glm::floor(texels[0])), Vector2Int(0), region.texture->Size() - 1);
  if (region.texture->Row(texel.y)[texel.x] >> 24 != 0xff || !IsUpright(pixels)) return {};
  // Exactly the pixels that the painter fills: those whose centres lie at or beyond the first edge and before the
  // second.
  const Vector2 min = glm::min(pixels[0], pixels[2]), max = glm::max(pixels[0], pixels[2]);
  return {{CeilToInt(min.x - 0.5f), CeilToInt(min.y - 0.5f)}, {CeilToInt(max.x - 0.5f), CeilToInt(max.y - 0.5f)}};
}

}  // namespace

void DrawList::Begin(Vector2Int newSize, Color newBackground) {
  size = glm::max(newSize, 1);
  background = newBackground;
  opacity = 1;
  clips.assign(1, {{}, size});
  quads.clear();
  batches.clear();
  SetView({});
}

void DrawList::SetView(const Affine& worldToScreen) { view = Affine::Placing({0, size.y}, {1, -1}) * worldToScreen; }

bool DrawList::IsVisible(const Affine& toWorld, const Rect& area) const {
  return Touches((view * toWorld).Bounds(area));
}

bool DrawList::IsVisible(const Rect& worldArea) const { return Touches(view.Bounds(worldArea)); }

void DrawList::PushClip(const Affine& toWorld, const Rect& area) {
  const Rect box = (view * toWorld).Bounds(area);
  const Clip outer = clips.back();
  const auto inside = [&](Vector2 point) {
    return glm::clamp(Vector2Int{RoundToInt(point.x), RoundToInt(point.y)}, outer.min, outer.max);
  };
  clips.push_back({inside(box.Min()), inside(box.Max())});
}

void DrawList::PopClip() {
  if (clips.size() > 1) clips.pop_back();
}

void DrawList::AddRect(const Affine& toWorld, const Rect& area, Paint paint) {
  AddRegion(Atlas::White(), toWorld, area, paint);
}

void DrawList::AddTexture(const std::shared_ptr<Texture>& texture, const Affine& toWorld, const Rect& area,
                          Paint paint) {
  if (texture) AddRegion({texture, {{}, texture->Size()}}, toWorld, area, paint);
}

void DrawList::AddRegion(const AtlasRegion& region, const Affine& toWorld, const Rect& area, Paint paint) {
  const Affine toPixels = view * toWorld;
  if (Shows(toPixels, area, paint)) AddPart(region, toPixels, area, kWhole, Tint(paint));
}

void DrawList::AddSprite(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint,
                         const Rect& shown) {
  const Affine toPixels = view * toWorld;
  if (IsEmpty(shown) || !Shows(toPixels, area, paint)) return;
  const Rect part = Intersection(shown, kWhole);
  AddPart(RegionOf(sprite, toPixels, area.size, paint), toPixels, PartOf(area, part), part, Tint(paint));
}

void DrawList::AddSliced(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint, float borderScale,
                         const Rect& shown) {
  if (!sprite || sprite->Border().IsEmpty()) return AddSprite(sprite, toWorld, area, paint, shown);
  const Affine toPixels = view * toWorld;
  if (IsEmpty(area) || !Shows(toPixels, area, paint)) return;

  const SpriteBorder& border = sprite->Border();
  const Vector2 low{border.left, border.bottom}, high{border.right, border.top};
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
      const Rect share{(part.position - slice.position) / slice.size, part.size / slice.size};
      // Filtering would smear the border's last texel far into a stretched middle.
      Rect source = cell(fractions);
      const Vector2 inset = Vector2(x == 1, y == 1) * glm::min(1.0f / region.texels.size, source.size * 0.45f);
      source = {source.position + inset, source.size - 2.0f * inset};
      AddPart(region, toPixels, part, PartOf(source, share), Tint(paint));
    }
  }
}

void DrawList::AddTiled(const Sprite* sprite, const Affine& toWorld, const Rect& area, Vector2 tileSize, Paint paint) {
  const Affine toPixels = view * toWorld;
  if (!Shows(toPixels, area, paint)) return;
  const Vector2 tilePixels = toPixels.Scale() * tileSize;
  if (!(tilePixels.x >= 1 && tilePixels.y >= 1)) return AddSprite(sprite, toWorld, area, paint);

  const Clip& clip = clips.back();
  const Rect seen = Intersection(area, toPixels.Inverse().Bounds({clip.min, clip.max - clip.min}));
  const Vector2 first = (seen.Min() - area.Min()) / tileSize, end = (seen.Max() - area.Min()) / tileSize;
  const AtlasRegion& region = RegionOf(sprite, toPixels, tileSize, paint);
  DropWhatIsCovered(region, toPixels, area, Tint(paint));
  for (int y = FloorToInt(first.y); y < end.y; ++y) {
    for (int x = FloorToInt(first.x); x < end.x; ++x) {
      const Vector2 min = area.Min() + tileSize * Vector2(x, y);
      const Vector2 max = glm::min(area.Min() + tileSize * Vector2(x + 1, y + 1), area.Max());
      const Corners corners{min, {max.x, min.y}, max, {min.x, max.y}};
      AddQuad(region, Mapped(toPixels, corners), CornersOf({{}, (max - min) / tileSize}), Tint(paint));
    }
  }
}

void DrawList::AddSector(const Sprite* sprite, const Affine& toWorld, const Rect& area, float startDegrees,
                         float sweepDegrees, Paint paint) {
  if (std::abs(sweepDegrees) >= 360) return AddSprite(sprite, toWorld, area, paint);
  const Affine toPixels = view * toWorld;
  if (!Shows(toPixels, area, paint)) return;

  const AtlasRegion& region = RegionOf(sprite, toPixels, area.size, paint);
  const Affine squareToPixels = toPixels * Affine::Placing(area.position, area.size);
  float from = std::fmod(startDegrees + std::min(sweepDegrees, 0.0f), 360.0f);
  const float end = from + std::abs(sweepDegrees);
  for (float corner = std::floor((from + 45) / 90) * 90 + 45; from < end; corner += 90) {
    const float to = std::min(corner, end);
    const Corners wedge{Vector2{0.5f, 0.5f}, EdgeOfSquare(from), EdgeOfSquare(to), EdgeOfSquare(to)};
    AddQuad(region, Mapped(squareToPixels, wedge), wedge, Tint(paint));
    from = to;
  }
}

void DrawList::AddShape(const Sprite* sprite, const Corners& world, const Corners& fractions, Paint paint) {
  const Corners pixels = Mapped(view, world);
  const Rect box = Rect::FromCorners(glm::min(glm::min(pixels[0], pixels[1]), glm::min(pixels[2], pixels[3])),
                                     glm::max(glm::max(pixels[0], pixels[1]), glm::max(pixels[2], pixels[3])));
  if (!Shows({}, box, paint)) return;
  const float pixelsPerUnit = size.x / Sprite::kUnitsPerCell / 10;
  AddQuad(RegionOf(sprite, Vector2(pixelsPerUnit), paint), pixels, fractions, Tint(paint));
}

bool DrawList::Shows(const Affine& toPixels, const Rect& area, const Paint& paint) const {
  return paint.color.a * opacity > 0 && toPixels.Determinant() != 0 && Touches(toPixels.Bounds(area));
}

bool DrawList::Touches(const Rect& pixels) const {
  const Clip& clip = clips.back();
  const Rect open{clip.min, clip.max - clip.min};
  return !IsEmpty(open) && !IsEmpty(pixels) && pixels.Overlaps(open);
}

// A floor or a backdrop that fills the picture spares the painter everything beneath it.
void DrawList::DropWhatIsCovered(const AtlasRegion& region, const Affine& toPixels, const Rect& area, Pixel tint) {
  const bool isUpright = toPixels.xAxis.y == 0 && toPixels.yAxis.x == 0;
  if (!region.isOpaque || tint >> 24 != 0xff || !isUpright || clips.back() != clips.front()) return;
  const Rect covered = toPixels.Bounds(area);
  if (!covered.Contains(Vector2(0.25f)) || !covered.Contains(Vector2(size) - 0.25f)) return;
  quads.clear();
  batches.clear();
}

void DrawList::AddPart(const AtlasRegion& region, const Affine& toPixels, const Rect& area, const Rect& fractions,
                       Pixel tint) {
  DropWhatIsCovered(region, toPixels, area, tint);
  AddQuad(region, Mapped(toPixels, CornersOf(area)), CornersOf(fractions), tint);
}

void DrawList::AddQuad(const AtlasRegion& region, const Corners& pixels, const Corners& fractions, Pixel tint) {
  // A colour that is clear all through paints nothing, as a light that pulses down to nothing does.
  if (!region.texture || tint == 0) return;
  if (batches.empty() || batches.back().texture != region.texture || batches.back().clip != clips.back()) {
    batches.push_back({region.texture, clips.back(), quads.size(), 0});
  }
  const Rect& texels = region.texels;
  const Affine toTexels = Affine::Placing({texels.Min().x, texels.Max().y}, {texels.size.x, -texels.size.y});
  const Corners texelCorners = Mapped(toTexels, fractions);
  quads.push_back({pixels, texelCorners, tint, OpaquePixels(region, pixels, texelCorners, tint)});
  ++batches.back().quadCount;
}

Pixel DrawList::Tint(const Paint& paint) const {
  const Pixel tint = ToPixel(paint.color.WithAlpha(paint.color.a * opacity));
  // With premultiplied colours, light that hides nothing is light that adds.
  return paint.blend == Blend::Additive ? tint & 0x00ffffff : tint;
}
