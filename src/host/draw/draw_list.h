// What the game's renderers, text and widgets draw with: a list of quads for one picture, to which
// sprites are added whole, sliced, tiled, as pie slices or as any convex shape, in their own
// coordinates (y up). Each sprite is found in the atlas at the size it is shown; the quads it
// becomes are what the raster paints.
#pragma once

#include "host/raster/quad_list.h"

class Sprite;
using AtlasRegion = TextureRegion;

class DrawList : public QuadList {
 public:
  void AddRect(const Affine& toWorld, const Rect& area, Paint paint);

  // Stretches the sprite over the area. A null sprite is plain white, here and below. `shown` cuts
  // the result down to a part of the area, in fractions from its bottom left: that is how a bar fills.
  void AddSprite(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint = {},
                 const Rect& shown = kWhole);
  // Nine-slice. One design unit of the border takes `borderScale` units of the area, or less if it does not fit.
  void AddSliced(const Sprite* sprite, const Affine& toWorld, const Rect& area, Paint paint = {}, float borderScale = 1,
                 const Rect& shown = kWhole);
  // Repeats the sprite from the area's bottom left.
  void AddTiled(const Sprite* sprite, const Affine& toWorld, const Rect& area, Vector2 tileSize, Paint paint = {});
  // A pie slice about the area's centre. Degrees count from the right, anticlockwise; the sweep may be negative.
  void AddSector(const Sprite* sprite, const Affine& toWorld, const Rect& area, float startDegrees, float sweepDegrees,
                 Paint paint = {});
  // Any convex shape in the world, showing the points of the sprite given as fractions from its bottom left.
  void AddShape(const Sprite* sprite, const Corners& world, const Corners& fractions, Paint paint = {});
};
