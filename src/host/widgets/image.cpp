/*
 * Draws pictures into a rectangle. A draw settles the sprite, paint and box first, then picks one
 * of four ways in a fixed order: a swept sector, tiles, a nine-sliced bar or a plain sprite. A
 * straight fill reaches the draw list as a shorter box, as a cut through the picture, or as both
 * for a sliced bar.
 */
#include "host/widgets/image.h"

#include "base/math.h"

namespace {

constexpr float kStraightUp = 90;
constexpr float kFullTurn = 360;

// The smaller ratio wins, so nothing sticks out: 50 by 50 in an area of 200 by 100 gives min(4, 2)
// = 2, a centred box of 100 by 100 that starts 50 from the left.
Rect FitInside(const Rect& area, Vector2 proportions) {
  const Vector2 size = proportions * std::min(area.size.x / proportions.x, area.size.y / proportions.y);
  return {area.Center() - size * 0.5f, size};
}

int AxisOf(Image::Fill fill) { return fill == Image::Fill::Left || fill == Image::Fill::Right ? 0 : 1; }

// The part of an area that an amount covers, from the side where the fill starts.
Rect Filled(Rect area, Image::Fill fill, float amount) {
  const int axis = AxisOf(fill);
  if (fill == Image::Fill::Right || fill == Image::Fill::Top) area.position[axis] += area.size[axis] * (1 - amount);
  area.size[axis] *= amount;
  return area;
}

}  // namespace

void Graphic::Describe(Description<Graphic>& d) {
  d.Base<SceneComponent>();
  d.Field("color", &Graphic::color);
  d.Field("raycastTarget", &Graphic::raycastTarget);
  d.Property(
      "alpha", [](Graphic& graphic) { return graphic.color.a; },
      [](Graphic& graphic, float alpha) { graphic.color.a = alpha; });
}

void Image::Describe(Description<Image>& d) {
  d.Base<Graphic>();
  d.Field("sprite", &Image::sprite);
  d.Field("blend", &Image::blend);
  d.Field("fill", &Image::fill);
  d.Field("preserveAspect", &Image::preserveAspect);
  d.Field("tiled", &Image::tiled);
  d.Field("borderScale", &Image::borderScale);
  d.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

// NaN counts as empty. The early return and the division further down rely on an amount from 0 to
// 1.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0 : Clamp01(amount); }

Vector2 Image::ContentSize(float) const { return sprite ? sprite->Size() : Vector2{}; }

void Image::Draw(DrawList& list, const Affine& toWorld, const Rect& area) {
  // The override changes only what is drawn. ContentSize still measures `sprite`, so swapping the
  // override does not move a layout.
  const Sprite* shown = overrideSprite ? overrideSprite : static_cast<const Sprite*>(sprite);
  if (fillAmount == 0 || area.size.x <= 0 || area.size.y <= 0) return;
  if (!shown && color.WithAlpha(1) == Color::White()) return;

  const Paint paint(color, blend);
  const Rect box = shown && preserveAspect ? FitInside(area, shown->Size()) : area;
  if (fill == Fill::Clockwise || fill == Fill::Anticlockwise) {
    const float sweep = fillAmount * (fill == Fill::Clockwise ? -kFullTurn : kFullTurn);
    list.AddSector(shown, toWorld, box, kStraightUp, sweep, paint);
  } else if (shown && tiled) {
    list.AddTiled(shown, toWorld, Filled(box, fill, fillAmount), shown->Size() * borderScale, paint);
  } else if (shown && !preserveAspect && !shown->Border().IsEmpty()) {
    DrawSliced(list, toWorld, box, *shown);
  } else {
    list.AddSprite(shown, toWorld, box, paint, Filled(DrawList::kWhole, fill, fillAmount));
  }
}

// The bar shortens until its two ends meet, and only then is cut.
void Image::DrawSliced(DrawList& list, const Affine& toWorld, Rect area, const Sprite& shown) const {
  const int axis = AxisOf(fill);
  const SpriteBorder& border = shown.Border();
  const float ends = (axis == 0 ? border.left + border.right : border.top + border.bottom) * borderScale;
  // With two ends of 10 on a bar 100 long, an amount of 0.1 draws 0.2 of the bar and then keeps
  // 0.1 / 0.2, half of that. The divisor is above 0 because Draw returns early at 0.
  const float drawnAmount = std::max(fillAmount, Clamp01(ends / area.size[axis]));
  list.AddSliced(&shown, toWorld, Filled(area, fill, drawnAmount), {color, blend}, borderScale,
                 Filled(DrawList::kWhole, fill, fillAmount / drawnAmount));
}

void RawImage::Draw(DrawList& list, const Affine& toWorld, const Rect& area) {
  if (texture) list.AddTexture(texture, toWorld, area, color);
}
