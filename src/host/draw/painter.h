// Paints a draw list into a texture with the processor alone: for screenshots, for cameras that
// render to a texture, and for the window of a machine without a graphics card. SDL's own software
// renderer neither filters nor places between pixels, which makes turning limbs ragged and scrolling uneven.
#pragma once

#include <string_view>
#include <vector>

class DrawList;
class Texture;

// The target has the list's size.
void PaintInto(Texture& target, const DrawList& list);

// The sets of instructions the painter can use on this processor, widest first; it uses the first
// unless told otherwise. Any of them paints the same picture.
std::vector<std::string_view> PainterPaths();
// Throws for a path this processor lacks.
void UsePainterPath(std::string_view name);
