/*
 * Converts any ImageData into a tightly packed ARGB array. The format and pitch are checked first,
 * and for palette formats the palette is expanded into a 256-entry lookup once. Each row is then
 * either copied whole, for 32-bit formats already laid out as ARGB in memory, or decoded pixel by
 * pixel through a switch. The colour key is applied during decoding. The alpha of every pixel is
 * ANDed into one value, which is what hasAlpha comes from.
 */
#include "GfxPixels.h"

#include "core/Log.h"

#include <bit>
#include <cstring>

using namespace Brellik::Graphic;

namespace GfxCore
{
namespace
{
// Scales a 5-bit channel to 8 bits, keeping both ends: 31 gives 255, and 16 gives 4080 / 31 = 131.
uint32_t Widen5(uint32_t v)
{
    return v * 255 / 31;
}

// The same for 6-bit green: 63 gives 255, and 32 gives 8160 / 63 = 129.
uint32_t Widen6(uint32_t v)
{
    return v * 255 / 63;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The palette index of pixel x in a row of a packed or byte palette format.
uint32_t PaletteIndex(const uint8_t* row, int x, ImageFormat format)
{
    // Packed pixels are read from the most significant bits first. Example: Palette4 at x = 3
    // reads the low nibble of row[1], and Palette1 at x = 0 reads bit 7 of row[0].
    switch (format)
    {
    case Palette8:
        return row[x];
    case Palette4:
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
    case Palette2:
        return (row[x / 4] >> (6 - 2 * (x % 4))) & 0x3;
    case Palette1:
        return (row[x / 8] >> (7 - x % 8)) & 0x1;
    default:
        return 0;
    }
}

// Little-endian reads, independent of the host's byte order.
uint32_t Read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

bool ConvertToArgb(const ImageData& image, std::vector<uint32_t>& out, bool& hasAlpha)
{
    hasAlpha = false;
    if (!image.HasPixels())
    {
        LogError("GfxCore::ConvertToArgb image without pixels");
        return false;
    }
    const ImageFormat format = image.format;
    const int lineSize = NaturalLineSize(format, image.width);
    // An unknown format gives either a non-positive row size or zero bits per pixel, and it is
    // refused before any pixel is read.
    if (lineSize <= 0 || BitsPerPixel(format) == 0)
    {
        LogError("GfxCore::ConvertToArgb unsupported pixel format %d", static_cast<int>(format));
        return false;
    }
    if (image.pitch < lineSize)
    {
        LogError("GfxCore::ConvertToArgb pitch %d shorter than a row (%d bytes)", image.pitch, lineSize);
        return false;
    }
    const bool palettized = PaletteEntriesFor(format) > 0;
    const bool keyed = image.transparent;
    // For palette formats the key is compared with the index, so all 32 bits are kept. For the
    // others it is compared with the RGB part of the decoded pixel, so the alpha byte is masked
    // off.
    const uint32_t key = image.colorKey & (palettized ? 0xFFFFFFFFu : 0xFFFFFFu);

    // Palette colours once, opaque; entries the palette lacks stay black.
    uint32_t lookup[256] = {};
    // 256 entries cover every index Palette8 can hold, so lookup[index] stays in bounds for every
    // palette format.
    if (palettized)
        for (uint32_t i = 0; i < 256; ++i)
            lookup[i] = 0xFF000000u | (i < image.palette.Count() ? image.palette.ColorAt(i) : 0);

    const size_t width = static_cast<size_t>(image.width);
    out.resize(width * static_cast<size_t>(image.height));
    uint32_t alphaAnd = 0xFF;
    for (int y = 0; y < image.height; ++y)
    {
        // Source rows advance by pitch, which may include padding, while output rows advance by
        // exactly width pixels.
        const uint8_t* row = image.data + static_cast<size_t>(y) * static_cast<size_t>(image.pitch);
        uint32_t* dst = out.data() + static_cast<size_t>(y) * width;
        // On a little-endian host the bytes B, G, R, A read as the 32-bit value 0xAARRGGBB, so the
        // row can be copied as it is. Keyed images are excluded because every pixel must be
        // compared with the key.
        if (std::endian::native == std::endian::little && (format == A8R8G8B8 || format == X8R8G8B8) &&
            !keyed)
        {
            // Already in this layout: the row as it is, in a loop the compiler vectorises.
            std::memcpy(dst, row, width * 4);
            const uint32_t opaque = format == X8R8G8B8 ? 0xFF000000u : 0u;
            uint32_t rowAnd = 0xFFFFFFFFu;
            for (size_t x = 0; x < width; ++x)
            {
                dst[x] |= opaque;
                rowAnd &= dst[x];
            }
            // If any pixel in the row is less than fully opaque, its alpha clears bits in rowAnd,
            // and so in alphaAnd.
            alphaAnd &= rowAnd >> 24;
            continue;
        }
        for (int x = 0; x < image.width; ++x)
        {
            uint32_t c = 0;
            switch (format)
            {
            case Palette8:
            case Palette4:
            case Palette2:
            case Palette1:
            {
                const uint32_t index = PaletteIndex(row, x, format);
                // A keyed palette pixel keeps its palette colour but gets alpha 0.
                c = keyed && index == key ? lookup[index] & 0xFFFFFFu : lookup[index];
                break;
            }
            case A1R5G5B5:
            case X1R5G5B5:
            {
                const uint32_t p = Read16(row + 2 * x);
                // X1R5G5B5 ignores the top bit and is always opaque. A1R5G5B5 uses that bit as an
                // on/off alpha.
                const uint32_t a = format == X1R5G5B5 || (p & 0x8000) ? 255 : 0;
                c = Argb(a, Widen5((p >> 10) & 31), Widen5((p >> 5) & 31), Widen5(p & 31));
                break;
            }
            case R5G6B5:
            {
                const uint32_t p = Read16(row + 2 * x);
                c = Argb(255, Widen5(p >> 11), Widen6((p >> 5) & 63), Widen5(p & 31));
                break;
            }
            case R8G8B8:
            {
                const uint8_t* p = row + 3 * x;
                // 24-bit pixels are stored as the bytes B, G, R.
                c = Argb(255, p[2], p[1], p[0]);
                break;
            }
            case X8R8G8B8:
                c = Read32(row + 4 * x) | 0xFF000000u;
                break;
            case A8R8G8B8:
                c = Read32(row + 4 * x);
                break;
            case A8:
                // A8 becomes white carrying the byte as its alpha, so a tint can later colour it.
                // The key test below skips A8, since its RGB is always white.
                c = Argb(row[x], 255, 255, 255);
                break;
            case A4R4G4B4:
            {
                const uint32_t p = Read16(row + 2 * x);
                // Each 4-bit channel times 17 spreads 0..15 over 0..255; for example, 0xF gives
                // 255 and 0x8 gives 136.
                c = Argb(((p >> 12) & 15) * 17, ((p >> 8) & 15) * 17, ((p >> 4) & 15) * 17, (p & 15) * 17);
                break;
            }
            // Formats the switch does not list come out as 0, which is transparent black.
            default:
                break;
            }
            if (keyed && !palettized && format != A8 && (c & 0xFFFFFFu) == key)
                c &= 0xFFFFFFu;
            alphaAnd &= c >> 24;
            dst[x] = c;
        }
    }
    // alphaAnd keeps 0xFF only when every pixel's alpha was 0xFF.
    hasAlpha = alphaAnd != 0xFF;
    return true;
}
} // namespace GfxCore
