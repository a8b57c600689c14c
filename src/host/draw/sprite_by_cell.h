// Shows one of several sprites, chosen by the cell of the world its object stands in. A wall of
// equal tiles looks irregular with it, and a tile that leaves the view and comes back looks the same.
#pragma once

#include <string>
#include <vector>

#include "host/draw/renderer.h"
#include "host/draw/sprite.h"

class SpriteByCell : public Renderer {
 public:
  static void Describe(Description<SpriteByCell>& d);

  // Null when there are no sprites.
  const Sprite* Shown() const;

  void Draw(DrawList& list) override;
  Rect Bounds() const override;
  void Validate(std::vector<std::string>& problems) const override;

  std::vector<SpriteRef> sprites;
};
