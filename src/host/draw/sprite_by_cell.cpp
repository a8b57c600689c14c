/*
 * Picks a sprite by hashing the rounded world position of the object, then draws it around its
 * pivot. Nothing is stored: Draw and Bounds each work out the choice again and agree while
 * position and list stay the same.
 */
#include "host/draw/sprite_by_cell.h"

#include <cstdint>

#include "base/math.h"
#include "host/draw/draw_list.h"

namespace {

// Mixes well enough that rows and diagonals show no pattern.
uint32_t Scatter(int column, int row) {
  // Unsigned arithmetic wraps round, so negative cells and overflowing products are well defined.
  uint32_t bits = static_cast<uint32_t>(column) * 0x9e3779b1u + static_cast<uint32_t>(row) * 0x85ebca77u;
  bits = (bits ^ (bits >> 15)) * 0x2c1b3c6du;
  return bits ^ (bits >> 16);
}

// A sprite 256 design units wide covers 2 cells.
Rect AreaInCells(const Sprite& sprite) {
  const Rect area = sprite.Area();
  return {area.position / Sprite::kUnitsPerCell, area.size / Sprite::kUnitsPerCell};
}

}  // namespace

void SpriteByCell::Describe(Description<SpriteByCell>& d) {
  d.Base<Renderer>();
  d.Field("sprites", &SpriteByCell::sprites);
}

const Sprite* SpriteByCell::Shown() const {
  if (sprites.empty()) return nullptr;
  const Vector3 position = Object().Position();
  // Adding or removing a sprite changes the divisor, and so may change the choice in any cell.
  return sprites[Scatter(RoundToInt(position.x), RoundToInt(position.y)) % sprites.size()];
}

void SpriteByCell::Draw(DrawList& list) {
  if (const Sprite* sprite = Shown()) list.AddSprite(sprite, Object().DrawnWorldMatrix(), AreaInCells(*sprite), {});
}

Rect SpriteByCell::Bounds() const {
  const Sprite* sprite = Shown();
  return Object().DrawnWorldMatrix().Bounds(sprite ? AreaInCells(*sprite) : Rect{});
}

void SpriteByCell::Validate(std::vector<std::string>& problems) const {
  for (const SpriteRef& sprite : sprites) sprite.Validate(problems);
}
