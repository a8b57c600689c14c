// Everything one picture shows, as textured quads in painting order: what the painter and the changed
// tiles read. Parts of textures are added in their own coordinates (y up); the list maps them to
// pixels, drops what cannot be seen and joins neighbours that share a texture and a clip into one
// batch. `DrawList` (host/draw) adds sprites, text and shapes on top of it.
#pragma once

#include <array>
#include <boost/describe/enum.hpp>
#include <memory>
#include <vector>

#include "base/affine.h"
#include "base/color.h"
#include "host/raster/quad.h"
#include "host/raster/texture.h"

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

// A part of a texture to be shown, as the atlas hands them out.
struct TextureRegion {
  std::shared_ptr<Texture> texture;
  // From the texture's top left.
  Rect texels;
  bool isOpaque = false;
  // The largest upright rectangle of wholly opaque texels, in the same coordinates. Whatever lies
  // beneath that part of the picture cannot show through it.
  Rect opaque;
};

class QuadList {
 public:
  static constexpr Rect kWhole{{0, 0}, {1, 1}};

  using Clip = PixelBox;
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
  // Whether what is added in the colour shows at all: what is clear all through at the list's
  // opacity paints nothing and is left out.
  bool Shows(const Color& color) const { return color.a * opacity > 0; }

  // Until the matching `PopClip`, only the pixels whose centres lie in the upright box around the area
  // are drawn: those that a quad over that box covers. Clips nest.
  void PushClip(const Affine& toWorld, const Rect& area);
  void PopClip();

  void AddTexture(const std::shared_ptr<Texture>& texture, const Affine& toWorld, const Rect& area, Paint paint = {});
  // A part of a texture, such as a glyph in the atlas, stretched over the area.
  void AddRegion(const TextureRegion& region, const Affine& toWorld, const Rect& area, Paint paint);

  // How many pixels one unit takes along each of its axes.
  Vector2 PixelScale(const Affine& toWorld) const { return (view * toWorld).Scale(); }

  Vector2Int Size() const { return size; }
  Color Background() const { return background; }
  const std::vector<Quad>& Quads() const { return quads; }
  // One draw call each.
  const std::vector<Batch>& Batches() const { return batches; }

 protected:
  // From the world to the picture's pixels, from the top left.
  const Affine& View() const { return view; }
  const Clip& CurrentClip() const { return clips.back(); }
  bool Shows(const Affine& toPixels, const Rect& area, const Paint& paint) const;
  // Drops every quad so far when this part of a region covers the whole picture with opaque pixels.
  void DropWhatIsCovered(const TextureRegion& region, const Affine& toPixels, const Rect& area, Pixel tint);
  // The part of the region at `fractions` from its bottom left, stretched over the area.
  void AddPart(const TextureRegion& region, const Affine& toPixels, const Rect& area, const Rect& fractions,
               Pixel tint);
  // The points of the region at `fractions` from its bottom left, on those pixels.
  void AddQuad(const TextureRegion& region, const Corners& pixels, const Corners& fractions, Pixel tint);
  Pixel Tint(const Paint& paint) const;

 private:
  bool Touches(const Rect& pixels) const;

  Vector2Int size{};
  Color background = Color::Clear();
  Affine view;
  float opacity = 1;
  std::vector<Clip> clips{Clip{}};
  std::vector<Quad> quads;
  std::vector<Batch> batches;
};
