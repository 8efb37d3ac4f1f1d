// What a screen pushed over another stands on (the options, confirmations, the
// console): the screen below darkened, and an opaque panel under the screen's own
// text, so that no text or sprite of the lower screen can be read through it.
#pragma once

#include <cstdint>

class XRenderer;

namespace Brellik::Gamebase
{
// Darkens everything below, translucent.
inline constexpr uint32_t OverlayDimColor = 0xC0000000;
// The panel: opaque face and a one-pixel frame.
inline constexpr uint32_t OverlayPanelColor = 0xFF15111B;
// The panel's frame.
inline constexpr uint32_t OverlayPanelEdgeColor = 0xFF5E4A78;

// A rectangle in window pixels.
struct tOverlayRect
{
    int X = 0; // left edge
    int Y = 0; // top edge
    int Width = 0; // in pixels
    int Height = 0; // in pixels
};

// The whole renderer darkened with OverlayDimColor.
void DimBelow(XRenderer& renderer);
// An opaque panel with its frame; drawing mode and texture are left for text (6, none).
void DrawOverlayPanel(XRenderer& renderer, const tOverlayRect& rect);
} // namespace Brellik::Gamebase
