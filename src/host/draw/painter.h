// Paints a draw list into a texture with the processor alone: for screenshots, for cameras that
// render to a texture, and for the window of a machine without a graphics card. SDL's own software
// renderer neither filters nor places between pixels, which makes turning limbs ragged and scrolling uneven.
#pragma once

#include <span>

#include "host/draw/draw_list.h"

// The target has the list's size.
void PaintInto(Texture& target, const DrawList& list);
// Paints only the areas, in pixels from the top left, and leaves the rest of the target as it was.
// Every pixel painted is the one that painting the whole picture would give.
void PaintInto(Texture& target, const DrawList& list, std::span<const DrawList::Clip> areas);
