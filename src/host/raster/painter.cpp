#include "host/raster/painter.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>

#include "host/raster/painter_band.h"
#include "host/raster/painter_paths.h"
#include "host/raster/painter_pieces.h"
#include "host/thread_crew.h"

namespace {

using Clip = QuadList::Clip;
using Painting::kBandHeight;

// What a watched painting tells its watch of at least, in rows: a window that takes each waits for the
// display server, so a few large slices do better than many small ones.
constexpr int kSliceHeight = 32 * kBandHeight;

// The innermost watch of this thread's paintings.
thread_local RowsWatch* watching = nullptr;

// Tells a watch of the slices of rows whose parts are all painted, from the top, each once. Parts
// are painted on any thread; the watch hears on the painting's own.
class SliceTeller {
 public:
  SliceTeller(RowsWatch* watch, int height, std::span<const PaintArea> parts)
      : watch(watch),
        height(height),
        unpainted(watch ? static_cast<size_t>((height + kSliceHeight - 1) / kSliceHeight) : 0),
        told(unpainted.size(), 1) {
    for (uint32_t part = 0; watch && part < parts.size(); ++part) {
      unpainted[SliceOf(parts[part])].fetch_add(1, std::memory_order_relaxed);
      told[SliceOf(parts[part])] = 0;
    }
  }

  // Slices go to the watch in order, so parts are painted from the top down.
  int SliceOf(const PaintArea& part) const { return watch ? part.clip.min.y / kSliceHeight : 0; }

  void Painted(const PaintArea& part) {
    if (watch) unpainted[SliceOf(part)].fetch_sub(1, std::memory_order_release);
  }

  // Slices done together go as one. A slice with no parts is not told of.
  void Tell() {
    const size_t count = told.size();
    for (size_t slice = 0; slice < count;) {
      const auto isDone = [&] { return !told[slice] && unpainted[slice].load(std::memory_order_acquire) == 0; };
      if (!isDone()) {
        ++slice;
        continue;
      }
      const int first = static_cast<int>(slice) * kSliceHeight;
      for (; slice < count && isDone(); ++slice) told[slice] = 1;
      watch->done({first, std::min(static_cast<int>(slice) * kSliceHeight, height)});
    }
  }

 private:
  RowsWatch* const watch;
  const int height;
  // The parts of each slice still to paint, and whether the watch knows of it.
  std::vector<std::atomic<int>> unpainted;
  std::vector<char> told;
};

// A painting laid out, and its work in the painter's measure: the layout and the parts' work for
// whichever painting this thread laid out last. What a painting's helpers read is the caller's.
struct LaidOut {
  Painting::Parts cut;
  Painting::Layout layout;
  std::vector<int64_t> partWork;
  int64_t work = 0;

  // The pieces that reach into a part, in painting order.
  std::span<const Painting::Piece* const> PiecesOf(size_t part) const {
    const std::span<const Painting::Piece* const> all = layout.partPieces;
    return all.subspan(layout.partStarts[part], layout.partStarts[part + 1] - layout.partStarts[part]);
  }
};

const LaidOut& LayOut(const QuadList& list, std::span<const PaintArea> areas) {
  // Kept from one painting to the next, as the layout's memory is.
  thread_local LaidOut kept;
  Painting::CutIntoParts(areas, list.Size(), kept.cut);
  const std::vector<PaintArea>& parts = kept.cut.parts;
  kept.partWork.resize(parts.size());
  kept.work = 0;
  if (parts.empty()) return kept;
  Painting::PiecesOf(list, kept.cut.reach, kept.cut.orders, kept.layout.pieces);
  Painting::PiecesOfParts(parts, list.Size().y, kept.layout);
  for (size_t part = 0; part < parts.size(); ++part) {
    kept.partWork[part] = Painting::WorkOf(parts[part].clip, kept.PiecesOf(part));
    kept.work += kept.partWork[part];
  }
  return kept;
}

}  // namespace

RowsWatch::RowsWatch(const Texture& target, std::function<void(Texture::Rows)> done)
    : target(target), done(std::move(done)), outer(std::exchange(watching, this)) {}

RowsWatch::~RowsWatch() { watching = outer; }

void CopyBoxes(const Texture& from, Texture& to, std::span<const Clip> boxes, int shift) {
  // Tall boxes are shared out a few rows at a time.
  constexpr int kRowsAtATime = 32;
  if (boxes.empty()) return;
  thread_local std::vector<Clip> kept;
  // The helpers read the caller's pieces, not their own.
  std::vector<Clip>& pieces = kept;
  pieces.clear();
  int64_t pixels = 0;
  Texture::Rows rows{boxes.front().min.y, boxes.front().max.y};
  for (const Clip& box : boxes) {
    const auto& [min, max] = box;
    for (int top = min.y; top < max.y; top += kRowsAtATime) {
      pieces.push_back({{min.x, top}, {max.x, std::min(top + kRowsAtATime, max.y)}});
    }
    pixels += box.PixelCount();
    rows = {std::min(rows.first, min.y), std::max(rows.end, max.y)};
  }
  PainterCrew().ForEach(pieces.size(), pixels, ThreadCrew::kCopiedPixelsGrain, [&](size_t index) {
    const auto& [min, max] = pieces[index];
    for (int row = min.y; row < max.y; ++row) {
      std::copy(from.Row(row) + min.x, from.Row(row) + max.x, to.Row(row) + min.x + shift);
    }
  });
  to.MarkChanged(rows);
}

ThreadCrew& PainterCrew() {
  // The helpers sleep between pictures rather than start for each.
  static ThreadCrew crew(kPainterHelpers);
  return crew;
}

void PaintInto(Texture& target, const QuadList& list) {
  const Clip whole{{0, 0}, target.Size()};
  PaintInto(target, list, std::span(&whole, 1));
}

void PaintInto(Texture& target, const QuadList& list, std::span<const Clip> areas) {
  std::vector<PaintArea> whole(areas.size());
  std::ranges::transform(areas, whole.begin(), [](const Clip& clip) { return PaintArea{clip}; });
  PaintInto(target, list, whole);
}

int64_t PaintWorkOf(const QuadList& list, std::span<const PaintArea> areas) { return LayOut(list, areas).work; }

void PaintInto(Texture& target, const QuadList& list, std::span<const PaintArea> areas, int64_t frameWork) {
  if (target.Size() != list.Size()) throw std::invalid_argument("The target and the draw list differ in size");
  const Painting::Kernels& kernels = Painting::ChosenKernels();
  const LaidOut& laidOut = LayOut(list, areas);
  const Painting::Parts& cut = laidOut.cut;
  const std::vector<PaintArea>& parts = cut.parts;
  if (parts.empty()) return;
  const std::vector<int64_t>& partWork = laidOut.partWork;

  const bool isMost = cut.pixels * 2 >= int64_t{target.Width()} * target.Height();
  SliceTeller teller(watching && &watching->target == &target && isMost ? watching : nullptr, target.Height(), parts);
  // The busiest parts go first, so that the threads, taking one part after another, finish together.
  std::vector<uint32_t> busiest(parts.size());
  std::iota(busiest.begin(), busiest.end(), 0);
  std::ranges::stable_sort(busiest, [&](uint32_t one, uint32_t other) {
    const int oneSlice = teller.SliceOf(parts[one]), otherSlice = teller.SliceOf(parts[other]);
    if (oneSlice != otherSlice) return oneSlice < otherSlice;
    return partWork[one] > partWork[other];
  });
  const std::thread::id caller = std::this_thread::get_id();
  const auto paintPart = [&](size_t index) {
    // What a thread lays out for a band, kept from one to the next.
    thread_local Painting::Band band;
    const uint32_t part = busiest[index];
    band.area = parts[part].clip;
    Painting::PaintBand(target, list, laidOut.PiecesOf(part), band, parts[part], kernels);
    teller.Painted(parts[part]);
    if (std::this_thread::get_id() == caller) teller.Tell();
  };
  int64_t work = std::max(laidOut.work, frameWork);
  // Most of a picture, as every frame of a walk paints, has all the helpers, to be done soonest.
  if (isMost && work >= ThreadCrew::kPaintWorkGrain) work = std::numeric_limits<int64_t>::max();
  PainterCrew().ForEach(busiest.size(), work, ThreadCrew::kPaintWorkGrain, paintPart);
  teller.Tell();
  target.MarkChanged(cut.rows);
}
