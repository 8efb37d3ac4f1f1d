// GfxCore's texture record: the XTexture callers see, with the SDL texture behind it.
// A picture too large for one texture of the device is held by an XHugeTexture
// instead, and drawing a section of it goes through its tiles.
#pragma once

#include "interfaces/RenderTypes.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace GfxCore
{
class XHugeTexture;

struct GfxTexture : XTexture
{
    SDL_Texture* Sdl = nullptr;  // owned; null for a huge texture
    XHugeTexture* Huge = nullptr; // owned by the image asset that made it
    bool HasAlpha = false;       // some pixel is not fully opaque
    // A copy of the pixels (0xAARRGGBB, Width x Height) kept by the software renderer,
    // which lights tiles itself; empty otherwise.
    std::vector<uint32_t> Pixels;

    // The texture behind a caller's pointer, or null when the renderer did not make it
    // (Native points back at the record itself).
    static GfxTexture* From(XTexture* texture)
    {
        return texture != nullptr && texture->Native == texture ? static_cast<GfxTexture*>(texture) : nullptr;
    }
};
} // namespace GfxCore
