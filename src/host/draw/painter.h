// Paints a draw list into a texture with the processor alone: for screenshots, for cameras that
// render to a texture, and for the window of a machine without a graphics card. SDL's own software
// renderer neither filters nor places between pixels, which makes turning limbs ragged and scrolling uneven.
#pragma once

class DrawList;
class Texture;

// The target has the list's size.
void PaintInto(Texture& target, const DrawList& list);
