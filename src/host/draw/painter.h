// Paints a draw list into a texture with the processor alone: for screenshots, for cameras that
// render to a texture, and for the window of a machine without a graphics card. SDL's own software
// renderer neither filters nor places between pixels, which makes turning limbs ragged and scrolling uneven.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "host/draw/draw_list.h"

// The target has the list's size.
void PaintInto(Texture& target, const DrawList& list);
// Paints only the areas, in pixels from the top left, and leaves the rest of the target as it was.
// Every pixel painted is the one that painting the whole picture would give.
void PaintInto(Texture& target, const DrawList& list, std::span<const DrawList::Clip> areas);

// The sets of instructions the painter can use on this processor, widest first; it uses the first
// unless told otherwise. Any of them paints the same picture.
std::vector<std::string_view> PainterPaths();
// Throws for a path this processor lacks.
void UsePainterPath(std::string_view name);
