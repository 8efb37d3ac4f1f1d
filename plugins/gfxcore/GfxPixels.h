// Turning any ImageData the image library produces into 32-bit ARGB pixels, the one
// format GfxCore keeps its textures in.
#pragma once

#include "graphics/ImageData.h"

#include <cstdint>
#include <vector>

namespace GfxCore
{
// Fills `out` with width * height pixels 0xAARRGGBB (rows top to bottom, no padding).
// Palette formats look their entries up (an index beyond the palette gives opaque
// black); formats without alpha are opaque. When the image marks a transparent
// colour (`transparent`), that colour gets alpha 0: for palette formats colorKey is
// the palette index, for the others it is 0xRRGGBB. `hasAlpha` tells whether any
// pixel came out not fully opaque. False, with the reason logged, for an image
// without pixels, with an unknown format or a pitch shorter than its rows.
bool ConvertToArgb(const Brellik::Graphic::ImageData& image, std::vector<uint32_t>& out, bool& hasAlpha);
} // namespace GfxCore
