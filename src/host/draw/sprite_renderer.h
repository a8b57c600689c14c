// Shows a sprite, or a text, at an object of the world.
#pragma once

#include <string>

#include "host/draw/draw_list.h"
#include "host/draw/renderer.h"
#include "host/draw/sprite.h"
#include "host/draw/text_layout.h"

class SpriteRenderer : public Renderer {
 public:
  // WorldTiled keeps its tiles upright and at their own size, however the object is scaled.
  enum class Mode { Simple, Sliced, Tiled, WorldTiled };
  BOOST_DESCRIBE_NESTED_ENUM(Mode, Simple, Sliced, Tiled, WorldTiled)

  static void Describe(Description<SpriteRenderer>& d);

  void Draw(DrawList& list) override;
  Rect Bounds() const override;
  void Validate(std::vector<std::string>& problems) const override;

  SpriteRef sprite;
  Color color;
  Blend blend = Blend::Normal;
  bool flipX = false;
  bool flipY = false;
  Mode mode = Mode::Simple;
  // In cells. Zero takes the sprite's own size.
  Vector2 size{};
  // The sprite stays opaque, and the colour's alpha says how strongly it flashes in `flashColor`.
  bool alphaIsFlash = false;
  Color flashColor;

 private:
  Affine Matrix() const;
  Rect Area() const;
  void Add(DrawList& list, Paint paint) const;
};

// One piece of rich text, centred on its object unless aligned otherwise.
class WorldText : public Renderer {
 public:
  static void Describe(Description<WorldText>& d);

  void Draw(DrawList& list) override;
  Rect Bounds() const override;

  std::string text;
  // In cells.
  float size = 0.5f;
  HorizontalAlign align = HorizontalAlign::Center;
  Color color;
  float outline = TextPaint::kUsualOutline;
  Color outlineColor = TextPaint::kInk;

 private:
  Affine Matrix() const;
  // Lays the text out again when it has changed.
  Rect Area() const;

  mutable TextLayout layout;
  mutable std::string laidOutText;
  mutable TextStyle laidOutStyle;
};
