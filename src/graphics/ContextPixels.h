// Raw pixel access by depth, mixing and clipping, shared by ContextDescriptor and its
// per-depth drawing functions (ContextFunctions.cpp).
#pragma once

#include "graphics/ContextDescriptor.h"
#include "graphics/PixelBytes.h"

#include <algorithm>
#include <cstdint>

namespace Brellik::Graphic::ContextPixels
{
using namespace PixelBytes;

inline uint8_t* RowOf(ContextDescriptor* ctx, int y)
{
    return ctx->data + int64_t(y) * ctx->pitch;
}

inline bool Inside(const ImageData* image, int x, int y)
{
    return image->data && x >= 0 && y >= 0 && x < image->width && y < image->height;
}

inline int BytesForDepth(int depth)
{
    switch (depth)
    {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

inline int64_t NaturalLineForDepth(int depth, int width)
{
    const int64_t w = std::max(width, 0);
    switch (depth)
    {
    case 1:
        return (w + 7) / 8;
    case 4:
        return (w + 1) / 2;
    default:
        return w * BytesForDepth(depth);
    }
}

// Raw pixel storage by depth (the row at data + y * pitch). Callers check bounds.
inline void StoreRaw(ContextDescriptor* ctx, int x, int y, uint32_t raw)
{
    uint8_t* row = RowOf(ctx, y);
    switch (ctx->depth)
    {
    case 1:
    {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        if (raw)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= uint8_t(~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (raw & 0x0F));
        else
            row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | ((raw & 0x0F) << 4));
        break;
    case 8:
        row[x] = uint8_t(raw);
        break;
    case 15:
    case 16:
        Write16(row + int64_t(x) * 2, raw);
        break;
    case 24:
        Write24(row + int64_t(x) * 3, raw);
        break;
    case 32:
        Write32(row + int64_t(x) * 4, raw);
        break;
    default:
        break;
    }
}

inline uint32_t LoadRaw(const ContextDescriptor* ctx, int x, int y)
{
    const uint8_t* row = ctx->data + int64_t(y) * ctx->pitch;
    switch (ctx->depth)
    {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8:
        return row[x];
    case 15:
    case 16:
        return Read16(row + int64_t(x) * 2);
    case 24:
        return Read24(row + int64_t(x) * 3);
    case 32:
        return Read32(row + int64_t(x) * 4);
    default:
        return 0;
    }
}

inline uint32_t Widen15(uint32_t p)
{
    return ((((p >> 10) & 0x1F) * 255 / 31) << 16) | ((((p >> 5) & 0x1F) * 255 / 31) << 8) |
           ((p & 0x1F) * 255 / 31);
}
inline uint32_t Widen16(uint32_t p)
{
    return ((((p >> 11) & 0x1F) * 255 / 31) << 16) | ((((p >> 5) & 0x3F) * 255 / 63) << 8) |
           ((p & 0x1F) * 255 / 31);
}

// Per-channel mix (destination * (255 - alpha) + source * alpha) / 255.
inline uint32_t Mix(uint32_t d, uint32_t s, uint32_t alpha)
{
    return (d * (255 - alpha) + s * alpha) / 255;
}
// The same in 32nds.
inline uint32_t Mix32(uint32_t d, uint32_t s, uint32_t alpha)
{
    return (alpha * s + (32 - alpha) * d) / 32;
}

inline uint32_t Mix555(uint32_t d, uint32_t s, uint32_t a, uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
{
    const uint32_t r = mix((d >> 10) & 0x1F, (s >> 10) & 0x1F, a);
    const uint32_t g = mix((d >> 5) & 0x1F, (s >> 5) & 0x1F, a);
    const uint32_t b = mix(d & 0x1F, s & 0x1F, a);
    return (d & 0x8000) | (r << 10) | (g << 5) | b;
}
inline uint32_t Mix565(uint32_t d, uint32_t s, uint32_t a, uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
{
    const uint32_t r = mix((d >> 11) & 0x1F, (s >> 11) & 0x1F, a);
    const uint32_t g = mix((d >> 5) & 0x3F, (s >> 5) & 0x3F, a);
    const uint32_t b = mix(d & 0x1F, s & 0x1F, a);
    return (r << 11) | (g << 5) | b;
}

// Mixes one pixel of the given depth at dst with src.
inline void MixPixel(int depth, uint8_t* dst, const uint8_t* src, uint32_t a,
                     uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
{
    switch (depth)
    {
    case 15:
        Write16(dst, Mix555(Read16(dst), Read16(src), a, mix));
        break;
    case 16:
        Write16(dst, Mix565(Read16(dst), Read16(src), a, mix));
        break;
    case 24:
    case 32:
        // The fourth byte of a 32-bit pixel is left as it was.
        for (int i = 0; i < 3; ++i)
            dst[i] = uint8_t(mix(dst[i], src[i], a));
        break;
    default:
        break;
    }
}
// Clips the rectangle (x, y, w, h) going to (dx, dy) against the source's and then the
// destination's clip rectangles (each also kept inside its image). A cut left or top
// edge moves the other position by the same amount.
inline bool ClipBoth(const ContextDescriptor* src, const ContextDescriptor* dst, int64_t& x, int64_t& y,
                     int64_t& w, int64_t& h, int64_t& dx, int64_t& dy)
{
    auto clipTo = [](const ContextDescriptor* c, int64_t& px, int64_t& py, int64_t& ow, int64_t& oh,
                     int64_t& qx, int64_t& qy)
    {
        const int64_t left = std::max<int64_t>(c->clipLeft, 0);
        const int64_t top = std::max<int64_t>(c->clipTop, 0);
        const int64_t right = std::min<int64_t>(c->clipRight, int64_t(c->width) - 1);
        const int64_t bottom = std::min<int64_t>(c->clipBottom, int64_t(c->height) - 1);
        if (px < left)
        {
            const int64_t cut = left - px;
            px += cut;
            qx += cut;
            ow -= cut;
        }
        if (py < top)
        {
            const int64_t cut = top - py;
            py += cut;
            qy += cut;
            oh -= cut;
        }
        if (px + ow - 1 > right)
            ow = right - px + 1;
        if (py + oh - 1 > bottom)
            oh = bottom - py + 1;
        return ow > 0 && oh > 0;
    };
    if (w <= 0 || h <= 0)
        return false;
    if (!clipTo(src, x, y, w, h, dx, dy))
        return false;
    return clipTo(dst, dx, dy, w, h, x, y);
}

inline bool Usable(const ContextDescriptor* c)
{
    return c && c->data && !c->disabled && c->width > 0 && c->height > 0;
}
} // namespace Brellik::Graphic::ContextPixels
