/*
 * Draws the two layers an overlay screen stands on: a translucent dim over the whole renderer,
 * then an opaque panel with a frame.
 */
#include "framework/OverlayPanel.h"

#include "interfaces/XRenderer.h"

namespace Brellik::Gamebase
{
void DimBelow(XRenderer& renderer)
{
    // Both functions set draw mode 6 and clear texture stage 0 before filling, so the fill does
    // not use whatever texture the previous screen left bound.
    renderer.SetDrawMode(6);
    renderer.SetTexture(0, nullptr);
    renderer.FillRect(0, 0, renderer.Width(), renderer.Height(), OverlayDimColor, 0, 0, 0, 0);
}

void DrawOverlayPanel(XRenderer& renderer, const tOverlayRect& rect)
{
    renderer.SetDrawMode(6);
    renderer.SetTexture(0, nullptr);
    renderer.FillRect(rect.X, rect.Y, rect.Width, rect.Height, OverlayPanelColor, 0, 0, 0, 0);
    renderer.DrawRect(rect.X, rect.Y, rect.Width, rect.Height, OverlayPanelEdgeColor);
}
} // namespace Brellik::Gamebase
