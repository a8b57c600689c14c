#include "host/raster/quad_list.h"

#include <algorithm>

#include "base/math.h"

namespace {

bool IsEmpty(const Rect& rect) { return !(rect.size.x > 0 && rect.size.y > 0); }

// The opaque texels of an upright picture lie in a parallelogram on the screen; these are the
// pixels of the largest upright box about its centre, with the sides of the parallelogram's box in
// proportion, that lies within it. For an upright quad that is all of it.
QuadList::Clip OpaqueTexelsShown(const Corners& pixels, const Corners& texels, const Rect& opaque) {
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
  return QuadRules::PixelsWithin(centre - half * fit + kPixelMargin, centre + half * fit - kPixelMargin);
}

QuadList::Clip OpaquePixels(const TextureRegion& region, const Corners& pixels, const Corners& texels, Pixel tint) {
  if (!IsOpaque(tint) || !QuadRules::IsParallelogram(pixels) || !QuadRules::IsUpright(texels)) return {};
  if (!QuadRules::ShowsOneTexel(texels)) return OpaqueTexelsShown(pixels, texels, region.opaque);

  // A plain colour: the one texel it shows.
  const Vector2Int texel = QuadRules::OneTexelShown(texels, region.texture->Size());
  if (!IsOpaque(region.texture->Row(texel.y)[texel.x]) || !QuadRules::IsUpright(pixels)) return {};
  // Exactly the pixels that the painter fills.
  return QuadRules::PixelsWithin(glm::min(pixels[0], pixels[2]), glm::max(pixels[0], pixels[2]));
}

}  // namespace

void QuadList::Begin(Vector2Int newSize, Color newBackground) {
  size = glm::max(newSize, 1);
  background = newBackground;
  opacity = 1;
  clips.assign(1, {{}, size});
  quads.clear();
  batches.clear();
  SetView({});
}

void QuadList::SetView(const Affine& worldToScreen) { view = Affine::Placing({0, size.y}, {1, -1}) * worldToScreen; }

bool QuadList::IsVisible(const Affine& toWorld, const Rect& area) const {
  return Touches((view * toWorld).Bounds(area));
}

bool QuadList::IsVisible(const Rect& worldArea) const { return Touches(view.Bounds(worldArea)); }

void QuadList::PushClip(const Affine& toWorld, const Rect& area) {
  const Rect box = (view * toWorld).Bounds(area);
  const Clip outer = clips.back();
  // The pixels that a quad with that box would cover, so that a clip around a quad cuts none of it.
  const Clip within = QuadRules::PixelsWithin(box.Min(), box.Max());
  const auto inside = [&](Vector2Int pixel) { return glm::clamp(pixel, outer.min, outer.max); };
  clips.push_back({inside(within.min), inside(within.max)});
}

void QuadList::PopClip() {
  if (clips.size() > 1) clips.pop_back();
}

void QuadList::AddTexture(const std::shared_ptr<Texture>& texture, const Affine& toWorld, const Rect& area,
                          Paint paint) {
  if (texture) AddRegion({texture, {{}, texture->Size()}}, toWorld, area, paint);
}

void QuadList::AddRegion(const TextureRegion& region, const Affine& toWorld, const Rect& area, Paint paint) {
  const Affine toPixels = view * toWorld;
  if (Shows(toPixels, area, paint)) AddPart(region, toPixels, area, kWhole, Tint(paint));
}

bool QuadList::Shows(const Affine& toPixels, const Rect& area, const Paint& paint) const {
  return Shows(paint.color) && toPixels.Determinant() != 0 && Touches(toPixels.Bounds(area));
}

bool QuadList::Touches(const Rect& pixels) const {
  const Clip& clip = clips.back();
  const Rect open{clip.min, clip.max - clip.min};
  return !IsEmpty(open) && !IsEmpty(pixels) && pixels.Overlaps(open);
}

// A floor or a backdrop that fills the picture spares the painter everything beneath it.
void QuadList::DropWhatIsCovered(const TextureRegion& region, const Affine& toPixels, const Rect& area, Pixel tint) {
  if (!region.isOpaque || !IsOpaque(tint) || !QuadRules::IsUpright(Mapped(toPixels, CornersOf(area))) ||
      clips.back() != clips.front()) {
    return;
  }
  const Rect bounds = toPixels.Bounds(area);
  const Clip covered = QuadRules::PixelsWithin(bounds.Min(), bounds.Max());
  if (Intersection(covered, clips.front()) != clips.front()) return;
  quads.clear();
  batches.clear();
}

void QuadList::AddPart(const TextureRegion& region, const Affine& toPixels, const Rect& area, const Rect& fractions,
                       Pixel tint) {
  DropWhatIsCovered(region, toPixels, area, tint);
  AddQuad(region, Mapped(toPixels, CornersOf(area)), CornersOf(fractions), tint);
}

void QuadList::AddQuad(const TextureRegion& region, const Corners& pixels, const Corners& fractions, Pixel tint) {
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

Pixel QuadList::Tint(const Paint& paint) const {
  const Pixel tint = ToPixel(paint.color.WithAlpha(paint.color.a * opacity));
  // With premultiplied colours, light that hides nothing is light that adds.
  return paint.blend == Blend::Additive ? tint & 0x00ffffff : tint;
}
