/*
 * Keeps pictures as rows of premultiplied pixels, in memory from calloc, from mmap or from a
 * caller, along with a record of what was written to them. Paste and MarkChanged both end in
 * Write, which widens the span of rows that TakeChanges hands over and puts the written box, under
 * a new version, into a ring. IsUnchangedSince searches that ring to tell whether a box still
 * holds what it held at an earlier version. Pixels written through Row reach neither record until
 * MarkChanged is called.
 */
#include "host/raster/texture.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "base/math.h"

namespace {

// Divides the alpha out, rounding down: a channel of 64 at alpha 128 gives 127. Alpha 0 returns
// early, which also avoids dividing by zero, and the cap keeps a channel larger than its alpha
// from spilling into its neighbour.
uint32_t Straight(Pixel pixel) {
  const uint32_t alpha = pixel >> 24;
  if (alpha == 0 || alpha == 0xff) return pixel;
  const auto channel = [=](int shift) { return std::min((pixel >> shift & 0xff) * 255 / alpha, 255u) << shift; };
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

// Never reset: a version must not come back while a picture painted from the old one may still be shown.
uint64_t NewVersion() {
  // The first version handed out is 1, so the 0 in an unused change slot is older than any
  // texture.
  static std::atomic<uint64_t> last = 0;
  return ++last;
}

}  // namespace

Pixel Premultiplied(uint32_t straight) {
  const uint32_t alpha = straight >> 24;
  if (alpha == 0 || alpha == 0xff) return alpha == 0 ? 0 : straight;
  // Adding 127 rounds to the nearest: 201 at alpha 128 gives 101, where plain division would give
  // 100.
  const auto channel = [=](int shift) { return ((straight >> shift & 0xff) * alpha + 127) / 255 << shift; };
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

Pixel ToPixel(Color color) {
  const float alpha = Clamp01(color.a);
  const auto byte = [alpha](float channel) { return SaturatingCast<uint32_t>(Clamp01(channel) * alpha * 255 + 0.5f); };
  return byte(1) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

// Memory from calloc costs nothing until it is written, and most of a new atlas page is not.
Texture::Texture(Vector2Int wanted, Color fill)
    : size(glm::max(wanted, 1)),
      pitch(size.x),
      pixels(Allocate(static_cast<size_t>(size.x) * size.y, false)),
      version(NewVersion()),
      earliestKnown(version) {
  if (!pixels) throw std::bad_alloc();
  // A clear fill needs no pass, since calloc's zeros are clear pixels already. The fill runs
  // through all rows at once because the pitch equals the width here.
  if (fill.a > 0) std::fill(Row(0), Row(size.y), ToPixel(fill));
}

// Rows not yet taken move along with the pixels, but the box history does not. The source keeps
// its size without any pixels.
Texture::Texture(Texture&& other) noexcept
    : name(std::move(other.name)),
      size(other.size),
      pitch(other.pitch),
      pixels(std::move(other.pixels)),
      changed(other.changed),
      version(NewVersion()),
      earliestKnown(version) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (&other == this) return *this;
  name = std::move(other.name);
  size = other.size;
  pitch = other.pitch;
  pixels = std::move(other.pixels);
  changed = other.changed;
  version = NewVersion();
  changes = {};
  // The count restarts with the emptied ring. Left at 64 or more, it would make the next Write
  // take an empty slot's version 0 as the earliest known, and IsUnchangedSince would then answer
  // for versions from before the move.
  writes = 0;
  earliestKnown = version;
  return *this;
}

void Texture::Free::operator()(Pixel* memory) const {
#if defined(__linux__)
  if (mapped > 0) {
    munmap(memory, mapped);
    return;
  }
#endif
  if (owned) std::free(memory);
}

// A large picture lies on pages of two megabytes, as far as it fills them whole, where the system has
// them: painting reads rows far apart, each of which would otherwise take a page of its own in the
// processor's table of pages, and the table runs out long before the rows do.
std::unique_ptr<Pixel[], Texture::Free> Texture::Allocate(size_t count, bool onLargePages) {
#if defined(__linux__)
  constexpr size_t kLargePage = size_t{2} << 20;
  constexpr size_t kPage = 4096;
  const size_t bytes = count * sizeof(Pixel);
  if (onLargePages && bytes >= kLargePage) {
    const size_t mapped = (bytes + kPage - 1) / kPage * kPage;
    // Mapped with room to spare, so that it can start on a large page's edge.
    void* const region = mmap(nullptr, mapped + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region != MAP_FAILED) {
      auto* const start = static_cast<char*>(region);
      // The outer modulo turns a full large page into 0 when the region is already aligned. A
      // region starting at 5 MiB gives up 1 MiB in front and, below, 1 MiB behind.
      const size_t before = (kLargePage - reinterpret_cast<uintptr_t>(start) % kLargePage) % kLargePage;
      if (before > 0) munmap(start, before);
      munmap(start + before + mapped, kLargePage - before);
      // Only whole large pages are advised: the first 4 MiB of a 5 MiB picture. The result is
      // ignored, as the memory works on small pages too.
      madvise(start + before, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
      return {reinterpret_cast<Pixel*>(start + before), Free{.mapped = mapped}};
    }
  }
#endif
  auto* const memory = static_cast<Pixel*>(std::calloc(count, sizeof(Pixel)));
  if (!memory) throw std::bad_alloc();
  return {memory, Free{}};
}

Texture::Texture(Vector2Int size, int pitch, Pixel* memory)
    : size(size), pitch(pitch), pixels(memory, Free{.owned = false}), version(NewVersion()), earliestKnown(version) {}

Texture::Texture(Vector2Int size, std::unique_ptr<Pixel[], Free> memory)
    : size(size), pitch(size.x), pixels(std::move(memory)), version(NewVersion()), earliestKnown(version) {}

Texture Texture::ReadFar(Vector2Int wanted) {
  const Vector2Int size = glm::max(wanted, 1);
  return Texture(size, Allocate(static_cast<size_t>(size.x) * size.y, true));
}

Texture Texture::View(Pixel* memory, Vector2Int size, int pitch) {
  if (!memory || size.x < 1 || size.y < 1 || pitch < size.x) throw std::invalid_argument("Not a picture's memory");
  return Texture(size, pitch, memory);
}

Color Texture::ColorAt(Vector2Int point) const {
  if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y) {
    throw std::out_of_range("The point lies outside the texture");
  }
  // Turns the height around: in a picture 10 high, point.y 0 reads row 9.
  const uint32_t straight = Straight(Row(size.y - 1 - point.y)[point.x]);
  return Color::FromRgb(straight).WithAlpha((straight >> 24) / 255.0f);
}

void Texture::Paste(const Texture& other, Vector2Int topLeft) {
  const Vector2Int first = glm::max(topLeft, 0);
  const Vector2Int end = glm::min(topLeft + other.size, size);
  if (first.x >= end.x || first.y >= end.y) return;
  for (int y = first.y; y < end.y; ++y) {
    // With topLeft.x at -3, first.x is 0 and copying starts at the other picture's column 3.
    std::copy_n(other.Row(y - topLeft.y) + (first.x - topLeft.x), end.x - first.x, Row(y) + first.x);
  }
  Write(first, end - 1);
}

void Texture::MarkChanged(Rows rows) { Write({0, rows.first}, {size.x - 1, rows.end - 1}); }

void Texture::Write(Vector2Int min, Vector2Int max) {
  const Rows rows{min.y, max.y + 1};
  // One span covers both, gap included: rows 2 to 4 and then 10 to 12 become 2 to 12.
  changed =
      changed.first == changed.end ? rows : Rows{std::min(changed.first, rows.first), std::max(changed.end, rows.end)};
  Change& slot = changes[writes % kChangesKept];
  // The change that gives way was the earliest kept: all that came after it are kept still.
  if (writes >= kChangesKept) earliestKnown = slot.version;
  version = NewVersion();
  slot = {version, min, max};
  ++writes;
}

bool Texture::IsUnchangedSince(uint64_t since, Vector2Int min, Vector2Int max) const {
  if (since == version) return true;
  // A version equal to the earliest known can still be answered, because its pixels already held
  // the change that was dropped.
  if (since < earliestKnown) return false;
  return std::ranges::none_of(changes, [&](const Change& change) {
    return change.version > since && glm::all(glm::lessThanEqual(change.min, max)) &&
           glm::all(glm::lessThanEqual(min, change.max));
  });
}

Texture::Rows Texture::TakeChanges() { return std::exchange(changed, {}); }

std::vector<uint32_t> Texture::Pixels() const {
  std::vector<uint32_t> all(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < size.y; ++y) std::copy_n(Row(y), size.x, all.begin() + static_cast<ptrdiff_t>(y) * size.x);
  return all;
}

std::vector<uint32_t> Texture::StraightPixels() const {
  std::vector<uint32_t> straight = Pixels();
  std::ranges::transform(straight, straight.begin(), Straight);
  return straight;
}

void Whiten(Texture& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    std::for_each(picture.Row(y), picture.Row(y) + picture.Width(), [](Pixel& pixel) { pixel = WhiteAt(pixel >> 24); });
  }
}
