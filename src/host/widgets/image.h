// Widgets that show a picture over their object's rectangle.
#pragma once

#include <memory>

#include "host/draw/draw_list.h"
#include "host/draw/sprite.h"
#include "host/widgets/layout.h"
#include "host/widgets/widget.h"

class Graphic : public Widget {
 public:
  static void Describe(Description<Graphic>& d);

  bool Catches(Vector2 point, const Rect& area) const override { return raycastTarget && area.Contains(point); }

  Color color;
  // Whether it catches touches, however transparent it is.
  bool raycastTarget = true;
};

// A sprite, nine-sliced if it has a border. Without a sprite it is a box of its colour, unless that is
// white: a picture that is missing or not yet bound shows nothing.
class Image final : public Graphic, public IContentSize {
 public:
  // Where a partly filled image starts. The last two sweep around from the top.
  enum class Fill { Left, Right, Bottom, Top, Clockwise, Anticlockwise };
  BOOST_DESCRIBE_NESTED_ENUM(Fill, Left, Right, Bottom, Top, Clockwise, Anticlockwise)

  static void Describe(Description<Image>& d);

  float FillAmount() const { return fillAmount; }
  // Kept between 0 and 1. A nine-sliced bar keeps its rounded end at any amount.
  void SetFillAmount(float amount);

  Vector2 ContentSize(float width) const override;
  void Draw(DrawList& list, const Affine& toWorld, const Rect& area) override;
  void Validate(std::vector<std::string>& problems) const override { sprite.Validate(problems); }

  SpriteRef sprite;
  // Shown in place of the sprite while set.
  const Sprite* overrideSprite = nullptr;
  Blend blend = Blend::Normal;
  Fill fill = Fill::Left;
  bool preserveAspect = false;
  bool tiled = false;
  // Scales the border of a nine-sliced sprite, or the tiles of a tiled one.
  float borderScale = 1;

 private:
  void DrawSliced(DrawList& list, const Affine& toWorld, Rect area, const Sprite& shown) const;

  float fillAmount = 1;
};

// A texture, such as what a camera saw. Without one it shows nothing.
class RawImage final : public Graphic {
 public:
  void Draw(DrawList& list, const Affine& toWorld, const Rect& area) override;

  std::shared_ptr<Texture> texture;
};
