// The part of the window that the game fills, in pixels counted from its bottom left. A window
// wider than 9:16 has bars at its sides, which are no part of the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector.h"

namespace Screen {

inline constexpr Vector2Int kDefaultSize{540, 960};
// The sides a window may have, in pixels. A larger one would take gigabytes to paint.
inline constexpr int kShortestSide = 16;
inline constexpr int kLongestSide = 8192;

Vector2Int Size();
int Width();
int Height();
// 0 when the display does not tell.
float Dpi();
// What notches and rounded corners leave free: the whole screen unless set otherwise.
Rect SafeArea();
std::vector<Rect> Cutouts();

// For whoever plays the device: the window, a test or the playtest tool. Also resets the safe area.
void SetWindowSize(Vector2Int size);
void SetDpi(float dpi);
void SetSafeArea(const Rect& area, std::vector<Rect> cutouts = {});

// Reads a window size such as "540x960"; absent for anything else, or for sides no window could have.
std::optional<Vector2Int> ParseSize(std::string_view text);
// What ParseSize accepts, in words, for a command line's help and its errors.
std::string AcceptedSizes();

// The width of the bar to the left of the screen.
int LeftMargin();

}  // namespace Screen
