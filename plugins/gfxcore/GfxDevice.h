// How GfxCore gets its SDL renderer and fills the screen.
//
// The renderer: SDL's accelerated renderer unless that is itself a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast behind OpenGL; Windows' "GDI
// Generic" OpenGL or the Microsoft Basic Render Driver): there SDL's own software
// renderer draws the same picture for a fraction of the processor time. Vertical
// sync is asked for where the renderer offers it.
//
// Full screen: SDL's desktop full screen asks the window manager to enlarge the
// window. With no window manager (a bare X server) nobody does, and SDL would
// draw a screen-sized picture into the unchanged window, showing its top-left
// corner; there the window itself is made borderless and as large as its display,
// and going back restores its frame, size and place.
#pragma once

#include <SDL.h>

#include <string>

namespace GfxCore
{
// SetRenderState(kRenderStateVerticalSync, 1 or 0, 0) turns vertical sync on or off
// (the frame asks for it unless its frame time is fixed).
inline constexpr int kRenderStateVerticalSync = 40;

// True when an accelerated renderer's device name names a software rasteriser.
bool IsSoftwareRasteriser(const std::string& deviceName);

// The renderer for the window, or null (SDL_GetError says why). name receives the
// device it draws with ("llvmpipe (LLVM 15.0.6, 256 bits)", "software", ...).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& deviceName);

// Turns vertical sync on or off where the renderer can do it (SDL 2.0.18 and later).
void SetVerticalSync(SDL_Renderer* renderer, bool on);

class ScreenFill
{
public:
    // True when the window sits on the display's whole area in either way.
    bool Enter(SDL_Window* window);
    bool Leave(SDL_Window* window);

private:
    bool m_Manual = false; // the borderless window, not SDL's full screen
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
};
} // namespace GfxCore
