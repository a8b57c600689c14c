// Everything one picture shows, as textured quads in painting order. Renderers and widgets add to
// it in their own coordinates (y up); the list maps them to pixels, drops what cannot be seen and
// joins neighbours that share a texture and a clip into one batch.
#pragma once

#include <array>
#include <boost/describe/enum.hpp>
#include <memory>
#include <vector>

#include "base/affine.h"
#include "base/color.h"
#include "host/draw/texture.h"

class Sprite;
struct AtlasRegion;

enum class Blend {
  Normal,
  Additive,    // Only brightens what lies beneath.
  Silhouette,  // The sprite's shape, filled with the colour.
};
BOOST_DESCRIBE_ENUM(Blend, Normal, Additive, Silhouette)

struct Paint {
  Color color;
  Blend blend = Blend::Normal;

  Paint(Color color = Color::White(), Blend blend = Blend::Normal) : color(color), blend(blend) {}
};

// Four points in turn around a convex shape. A triangle repeats its last one.
using Corners = std::array<Vector2, 4>;

class DrawList {
 public:
  static constexpr Rect kWhole{{0, 0}, {1, 1}};

  // Whole pixels from `min` up to, and not including, `max`.
  struct Clip {
    Vector2Int min{};
    Vector2Int max{};
    bool operator==(const Clip&) const = default;
    bool IsEmpty() const { return min.x >= max.x || min.y >= max.y; }
  };
  // Pixels and texels count from the top left.
  struct Quad {
    Corners pixels;
    Corners texels;
    Pixel tint;
    // Pixels that the quad paints wholly opaque, so that nothing drawn before it shows there. It may
    // be less than all of them, and is often empty.
    Clip opaque{};
  };
  struct Batch {
    std::shared_ptr<Texture> texture;
    Clip clip;
    size_t firstQuad = 0;
    size_t quadCount = 0;
  };

  // Empties the list for a picture of the given size.
  void Begin(Vector2Int size, Color background);

  // Maps the world to the picture's pixels, counted from the bottom left. A camera sets it.
  void SetView(const Affine& worldToScreen);
  bool IsVisible(const Affine& toWorld, const Rect& area) const;
  // The same for a box that is already in the world, as every renderer's bounds are.
  bool IsVisible(const Rect& worldArea) const;

  // Multiplies the alpha of everything added from now on.
  float Opacity() const { return opacity; }
  void SetOpacity(float value) { opacity = value; }

  // Until the matching `PopClip`, only what lies in the upright box around the area is drawn. Clips nest.
  void PushClip(const Affine& toWorld, const Rect& area);
  void PopClip();

  void AddRect(const Affine& toWorld, const Rect& area, Paint paint);
  void AddTexture(const std::shared_ptr<Texture>& texture, const Affine& toWorld, const Rect& area, Paint paint = {});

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
  // A picture that is already in the atlas, such as a glyph.
  void AddRegion(const AtlasRegion& region, const Affine& toWorld, const Rect& area, Paint paint);

  // How many pixels one unit takes along each of its axes.
  Vector2 PixelScale(const Affine& toWorld) const { return (view * toWorld).Scale(); }

  Vector2Int Size() const { return size; }
  Color Background() const { return background; }
  const std::vector<Quad>& Quads() const { return quads; }
  // One draw call each.
  const std::vector<Batch>& Batches() const { return batches; }

 private:
  bool Shows(const Affine& toPixels, const Rect& area, const Paint& paint) const;
  bool Touches(const Rect& pixels) const;
  void DropWhatIsCovered(const AtlasRegion& region, const Affine& toPixels, const Rect& area, Pixel tint);
  void AddPart(const AtlasRegion& region, const Affine& toPixels, const Rect& area, const Rect& fractions, Pixel tint);
  void AddQuad(const AtlasRegion& region, const Corners& pixels, const Corners& fractions, Pixel tint);
  Pixel Tint(const Paint& paint) const;

  Vector2Int size{};
  Color background = Color::Clear();
  Affine view;
  float opacity = 1;
  std::vector<Clip> clips{Clip{}};
  std::vector<Quad> quads;
  std::vector<Batch> batches;
};
