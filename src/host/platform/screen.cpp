/*
 * Measures live in one record that Current() hands out, which the getters read and the setters
 * write. SetWindowSize replaces that record, so a safe area must be set after it. ParseSize works
 * on its text alone.
 */
#include "host/platform/screen.h"

#include <charconv>

#include "base/math.h"
#include "base/process_state.h"

namespace Screen {
namespace {

constexpr float kWidestAspect = 9.0f / 16;

struct Metrics {
  Vector2Int size = kDefaultSize;
  int leftMargin = 0;
  float dpi = 0;
  std::optional<Rect> safeArea;
  std::vector<Rect> cutouts;
};

Metrics& Current() { return ProcessState<Metrics>(); }

}  // namespace

Vector2Int Size() { return Current().size; }
int Width() { return Size().x; }
int Height() { return Size().y; }
float Dpi() { return Current().dpi; }
Rect SafeArea() { return Current().safeArea.value_or(Rect{{}, Size()}); }
std::vector<Rect> Cutouts() { return Current().cutouts; }
int LeftMargin() { return Current().leftMargin; }

void SetWindowSize(Vector2Int size) {
  size = glm::max(size, 1);
  const int width = std::min(size.x, CeilToInt(size.y * kWidestAspect));
  // A window of 1000 by 960 gives a width of 540 and a margin of (1000 - 540) / 2 = 230. The new
  // record names no safe area or cutouts, which drops the old ones; the dpi is carried over.
  Current() = {.size = {width, size.y}, .leftMargin = (size.x - width) / 2, .dpi = Dpi()};
}

std::optional<Vector2Int> ParseSize(std::string_view text) {
  const auto read = [](std::string_view digits, int& side) {
    const char* end = digits.data() + digits.size();
    // Empty or overflowing digits leave `side` at 0, which the lower bound turns away; trailing
    // text fails the check on the end.
    return std::from_chars(digits.data(), end, side).ptr == end && side >= kShortestSide && side <= kLongestSide;
  };
  const size_t cross = text.find('x');
  Vector2Int size{};
  if (cross == text.npos || !read(text.substr(0, cross), size.x) || !read(text.substr(cross + 1), size.y))
    return std::nullopt;
  return size;
}

std::string AcceptedSizes() {
  return "WIDTHxHEIGHT, each side " + std::to_string(kShortestSide) + " to " + std::to_string(kLongestSide) + " pixels";
}

void SetDpi(float dpi) { Current().dpi = dpi; }

void SetSafeArea(const Rect& area, std::vector<Rect> cutouts) {
  Current().safeArea = area;
  Current().cutouts = std::move(cutouts);
}

}  // namespace Screen
