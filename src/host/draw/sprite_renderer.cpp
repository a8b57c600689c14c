/*
 * Draws sprites and rich text in the world. Both renderers pair a matrix from the object with an
 * area around its origin, and derive their bounds from the same two, so culling matches what is
 * drawn. A sprite's mode selects the draw list call; a text keeps its layout until the text or
 * style changes.
 */
#include "host/draw/sprite_renderer.h"

namespace {

// World text is laid out at this size, and scaled from there.
constexpr float kLayoutSize = 100;

}  // namespace

void SpriteRenderer::Describe(Description<SpriteRenderer>& d) {
  d.Base<Renderer>();
  d.Field("sprite", &SpriteRenderer::sprite);
  d.Field("color", &SpriteRenderer::color);
  d.Field("blend", &SpriteRenderer::blend);
  d.Field("flipX", &SpriteRenderer::flipX);
  d.Field("flipY", &SpriteRenderer::flipY);
  d.Field("mode", &SpriteRenderer::mode);
  d.Field("size", &SpriteRenderer::size);
  d.Field("alphaIsFlash", &SpriteRenderer::alphaIsFlash);
  d.Field("flashColor", &SpriteRenderer::flashColor);
}

void SpriteRenderer::Draw(DrawList& list) {
  if (!sprite) return;
  if (!alphaIsFlash) return Add(list, {color, blend});

  Add(list, {color.WithAlpha(1), blend});
  // The flash is a second pass over the opaque sprite. With a colour alpha of 0.25 and a flash
  // alpha of 0.8 its silhouette has alpha 0.2.
  if (color.a > 0) Add(list, {flashColor.WithAlpha(flashColor.a * color.a), Blend::Silhouette});
}

Rect SpriteRenderer::Bounds() const { return Matrix().Bounds(Area()); }

void SpriteRenderer::Validate(std::vector<std::string>& problems) const { sprite.Validate(problems); }

// Mirrors about the pivot, because Area puts the pivot at the origin.
Affine SpriteRenderer::Matrix() const {
  Affine matrix = Object().DrawnWorldMatrix();
  if (flipX) matrix.xAxis = -matrix.xAxis;
  if (flipY) matrix.yAxis = -matrix.yAxis;
  return matrix;
}

Rect SpriteRenderer::Area() const {
  const Sprite* shown = sprite;
  if (!shown) return {};
  const Vector2 cells = size == Vector2{} ? shown->Size() / Sprite::kUnitsPerCell : size;
  // A sprite of 256 by 128 units with a centred pivot is 2 by 1 cells, starting at (-1, -0.5).
  return {-shown->Pivot() * cells, cells};
}

void SpriteRenderer::Add(DrawList& list, Paint paint) const {
  switch (mode) {
    case Mode::Simple: return list.AddSprite(sprite, Matrix(), Area(), paint);
    case Mode::Sliced: return list.AddSliced(sprite, Matrix(), Area(), paint, 1 / Sprite::kUnitsPerCell);
    case Mode::Tiled: return list.AddTiled(sprite, Matrix(), Area(), sprite->Size() / Sprite::kUnitsPerCell, paint);
    // The empty matrix keeps the tiles along the world's axes; they fill the upright box around
    // the object, even when it is rotated.
    case Mode::WorldTiled: return list.AddTiled(sprite, {}, Bounds(), sprite->Size() / Sprite::kUnitsPerCell, paint);
  }
}

void WorldText::Describe(Description<WorldText>& d) {
  d.Base<Renderer>();
  d.Field("text", &WorldText::text);
  d.Field("size", &WorldText::size);
  d.Field("align", &WorldText::align);
  d.Field("color", &WorldText::color);
  d.Field("outline", &WorldText::outline);
  d.Field("outlineColor", &WorldText::outlineColor);
}

void WorldText::Draw(DrawList& list) {
  // Area comes before the drawing because it also brings `layout` up to date.
  const Vector2 origin = Area().position;
  layout.Draw(list, Matrix(), origin, {.color = color, .outline = outline, .outlineColor = outlineColor});
}

Rect WorldText::Bounds() const { return Matrix().Bounds(Area()); }

Affine WorldText::Matrix() const {
  // A size of 0.5 cells scales the layout by 0.005.
  return Object().DrawnWorldMatrix() * Affine::Placing({}, Vector2(size / kLayoutSize));
}

Rect WorldText::Area() const {
  const TextStyle style{.size = kLayoutSize, .align = align};
  if (text != laidOutText || style != laidOutStyle) {
    layout = TextLayout(text, style);
    laidOutText = text;
    laidOutStyle = style;
  }
  // An align value of 1 puts the origin at half the text's width, and 2 at its full width.
  // Vertically it is centred in each case.
  return {-layout.Size() * Vector2{static_cast<int>(align) / 2.0f, 0.5f}, layout.Size()};
}
