// A picture in memory, the pixels the painter reads and writes: a page of the atlas, a decoded image,
// what a camera saw, or the window's picture. Textures are shared through `std::shared_ptr`; the
// window uploads the ones it draws by itself. Reading and writing files and taking an SDL surface's
// pixels are the drawing code's (host/draw/picture_files.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/vector.h"

// 0xAARRGGBB with the colour already multiplied by the alpha, so that filtering leaves no dark fringes.
using Pixel = uint32_t;
Pixel ToPixel(Color color);
// A pixel of 0xAARRGGBB with its colour not yet multiplied by the alpha, as image files hold them.
Pixel Premultiplied(uint32_t straight);
// White at an alpha from 0 to 255: every channel is the alpha.
constexpr Pixel WhiteAt(uint32_t alpha) { return alpha * 0x01010101; }
// Whether nothing beneath shows through the pixel: its alpha is full.
constexpr bool IsOpaque(Pixel pixel) { return pixel >> 24 == 0xff; }

class Texture {
 public:
  explicit Texture(Vector2Int size, Color fill = Color::Clear());
  // A clear picture whose rows are all to be written and then read far apart, as those of a sprite too
  // large to share an atlas page are. It lies on the system's large pages where it has them: a large
  // page is taken whole, and spares the processor an entry of its page table for every row or two.
  static Texture ReadFar(Vector2Int size);
  // The pixels of someone else's memory, `pitch` pixels from the start of one row to the next, which
  // must outlive the texture. Such a texture is painted into, never drawn from: the painter reads a
  // texture's rows as lying one after another.
  static Texture View(Pixel* memory, Vector2Int size, int pitch);
  // A texture moved to another place is a new one there, with a version of its own: what was worked
  // out from the texture that lay there before, or from this one elsewhere, does not hold for it.
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;

  Vector2Int Size() const { return size; }
  int Width() const { return size.x; }
  int Height() const { return size.y; }

  // Counted from the bottom left, as on the screen. Throws outside the picture.
  Color ColorAt(Vector2Int point) const;

  // Rows count from the top. Whoever writes to them calls `MarkChanged`.
  Pixel* Row(int y) { return pixels.get() + static_cast<size_t>(y) * pitch; }
  const Pixel* Row(int y) const { return pixels.get() + static_cast<size_t>(y) * pitch; }
  // Pixels from the start of one row to the next: the width, but for a view.
  int Pitch() const { return pitch; }

  // The pixels row after row, without what lies between the rows of a view.
  std::vector<uint32_t> Pixels() const;
  // The same pixels with the alpha divided out again, as image files hold them.
  std::vector<uint32_t> StraightPixels() const;

  // Copies the other picture in, with its top left corner at `topLeft`. What does not fit is cut off.
  void Paste(const Texture& other, Vector2Int topLeft);

  struct Rows {
    int first = 0;
    int end = 0;
  };
  void MarkChanged(Rows rows);
  // The rows written since the last call.
  Rows TakeChanges();
  // Changes with every `MarkChanged`, and no two textures' pixels ever share one, so that what was
  // painted from a texture can tell that it is still up to date.
  uint64_t Version() const { return version; }
  // Whether nothing was written within the box, both corners included, since the texture had the
  // version; false when that is too long ago to tell. An atlas page that takes one more sprite thus
  // keeps what was worked out from the others.
  bool IsUnchangedSince(uint64_t since, Vector2Int min, Vector2Int max) const;

  std::string name;

 private:
  struct Free {
    void operator()(Pixel* memory) const;
    bool owned = true;
    // The bytes mapped for a large picture on its own, or 0 for memory from the allocator.
    size_t mapped = 0;
  };
  static std::unique_ptr<Pixel[], Free> Allocate(size_t count, bool onLargePages);
  // A box written to, both corners included, and the version it gave.
  struct Change {
    uint64_t version = 0;
    Vector2Int min{};
    Vector2Int max{};
  };
  // Enough for the sprites and letters that a busy frame puts into an atlas page.
  static constexpr size_t kChangesKept = 64;

  Texture(Vector2Int size, int pitch, Pixel* memory);
  Texture(Vector2Int size, std::unique_ptr<Pixel[], Free> memory);
  // Every write, of a box or of whole rows, adds its rows to those to be taken and its box to the changes.
  void Write(Vector2Int min, Vector2Int max);

  Vector2Int size;
  int pitch;
  std::unique_ptr<Pixel[], Free> pixels;
  Rows changed;
  uint64_t version;
  // The latest changes, the last at the count of writes modulo their number, and the version that
  // the earliest of them followed.
  std::array<Change, kChangesKept> changes{};
  uint64_t writes = 0;
  uint64_t earliestKnown;
};

// Keeps the shape only: every pixel white at its own alpha.
void Whiten(Texture& picture);
