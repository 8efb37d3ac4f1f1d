// ContextDescriptor's table of drawing functions: one entry per operation and depth,
// chosen by SetupFunctions.
#include "graphics/ContextDescriptor.h"
#include "graphics/ContextPixels.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
namespace
{
using namespace ContextPixels;

// Checks the image bounds only; PutPixel has already applied the clip rectangle.
void PutPixelAny(ContextDescriptor* ctx, int x, int y, uint32_t raw)
{
    if (Inside(ctx, x, y))
        StoreRaw(ctx, x, y, raw);
}

// For palette depths the stored index is looked up in the palette and packed as 0xRRGGBB.
uint32_t GetColorPalette(ContextDescriptor* ctx, int x, int y)
{
    if (!Inside(ctx, x, y))
        return 0;
    const uint32_t index = LoadRaw(ctx, x, y);
    const Palette& pal = ctx->palette;
    return (uint32_t(pal.Red(index)) << 16) | (uint32_t(pal.Green(index)) << 8) | pal.Blue(index);
}
// Widens the stored 5-5-5 value back to 0xRRGGBB.
uint32_t GetColor15(ContextDescriptor* ctx, int x, int y)
{
    return Inside(ctx, x, y) ? Widen15(LoadRaw(ctx, x, y)) : 0;
}
uint32_t GetColor16(ContextDescriptor* ctx, int x, int y)
{
    return Inside(ctx, x, y) ? Widen16(LoadRaw(ctx, x, y)) : 0;
}
uint32_t GetColor24(ContextDescriptor* ctx, int x, int y)
{
    return Inside(ctx, x, y) ? LoadRaw(ctx, x, y) : 0;
}
// Returned as stored, alpha byte included.
uint32_t GetColor32(ContextDescriptor* ctx, int x, int y)
{
    return Inside(ctx, x, y) ? LoadRaw(ctx, x, y) : 0;
}

// Packed depths: partly covered bytes pixel by pixel through PutPixel (clipped),
// the whole bytes between directly.
void HLinePacked(ContextDescriptor* ctx, int x1, int x2, int y, uint32_t colour)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (!ctx->data || y < 0 || y >= ctx->height)
        return;
    // At 1 bit, 8 pixels share a byte; at 4 bits, 2 do.
    const int perByte = ctx->depth == 1 ? 8 : 2;
    const uint32_t raw = ctx->MapColor(colour);
    // The raw value repeated into each pixel slot: raw 0x3 at 4 bits gives 0x33, and any non-zero
    // raw at 1 bit gives 0xFF.
    const uint8_t fill = ctx->depth == 1 ? (raw ? 0xFF : 0x00) : uint8_t(((raw & 0xF) << 4) | (raw & 0xF));
    int x = x1;
    // Draws the pixels before the first byte boundary. Example at 1 bit with x1 = 3 and x2 = 20:
    // pixels 3..7 are drawn here, byte 1 (pixels 8..15) whole, and 16..20 in the last loop. A
    // negative x goes through PutPixel up to 0, and PutPixel drops it.
    while (x <= x2 && x % perByte != 0)
        ctx->PutPixel(x++, y, colour);
    uint8_t* row = RowOf(ctx, y);
    while (x + perByte - 1 <= x2)
    {
        // Whole bytes outside the image are skipped; the clip rectangle is not consulted for them.
        if (x >= 0 && x + perByte - 1 < ctx->width)
            row[x / perByte] = fill;
        x += perByte;
    }
    while (x <= x2)
        ctx->PutPixel(x++, y, colour);
}

void HLineDirect(ContextDescriptor* ctx, int x1, int x2, int y, uint32_t colour)
{
    if (x1 > x2)
        std::swap(x1, x2);
    // Not clipped to the clip rectangle, but never outside the image.
    if (!ctx->data || y < 0 || y >= ctx->height)
        return;
    // Clamped to the image so StoreRaw never writes past the row.
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ctx->width - 1);
    const uint32_t raw = ctx->MapColor(colour);
    for (int x = x1; x <= x2; ++x)
        StoreRaw(ctx, x, y, raw);
}

// CopyPixel16 also serves 15 bits, since both are stored in 2 bytes.
void CopyPixel8(uint8_t* d, const uint8_t* s) { d[0] = s[0]; }
void CopyPixel16(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 2); }
void CopyPixel24(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 3); }
void CopyPixel32(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 4); }
void CopyPixelMasked8(uint8_t* d, const uint8_t* s, const uint8_t* m)
{
    // Any non-zero mask byte lets the pixel through.
    if (*m)
        d[0] = s[0];
}
void CopyPixelMasked16(uint8_t* d, const uint8_t* s, const uint8_t* m)
{
    if (*m)
        std::memcpy(d, s, 2);
}
void CopyPixelMasked24(uint8_t* d, const uint8_t* s, const uint8_t* m)
{
    if (*m)
        std::memcpy(d, s, 3);
}
void CopyPixelMasked32(uint8_t* d, const uint8_t* s, const uint8_t* m)
{
    if (*m)
        std::memcpy(d, s, 4);
}

void BlendPixelAny(ContextDescriptor* ctx, uint8_t* d, const uint8_t* s, int alpha)
{
    // Alpha outside 0-255 is clamped before MixPixel combines the bytes.
    MixPixel(ctx->depth, d, s, uint32_t(std::clamp(alpha, 0, 255)), Mix);
}

// Rows copied with memmove so that a copy within one context may overlap.
void CopyRowBytes(ContextDescriptor* ctx, int x, int y, int count, int dx, int dy, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    // Both starting pixels must lie inside their images and the depths must match. Count is then
    // cut to what fits in both rows: x = 90 in a 100-wide source with count 20 copies 10.
    if (!Inside(ctx, x, y) || !Inside(dst, dx, dy) || count <= 0 || dst->depth != ctx->depth)
        return;
    count = std::min({count, ctx->width - x, dst->width - dx});
    const int bpp = BytesForDepth(ctx->depth);
    std::memmove(RowOf(dst, dy) + int64_t(dx) * bpp, RowOf(ctx, y) + int64_t(x) * bpp, size_t(count) * bpp);
}

void CopyRowPacked(ContextDescriptor* ctx, int x, int y, int count, int dx, int dy, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    if (!Inside(ctx, x, y) || !Inside(dst, dx, dy) || count <= 0 || dst->depth != ctx->depth)
        return;
    count = std::min({count, ctx->width - x, dst->width - dx});
    // Sub-byte pixels cannot go through memmove. A rightward copy within one row therefore runs
    // from the right end, so each pixel is read before it is overwritten.
    if (dst == ctx && dy == y && dx > x)
    {
        for (int i = count - 1; i >= 0; --i)
            StoreRaw(dst, dx + i, dy, LoadRaw(ctx, x + i, y));
        return;
    }
    for (int i = 0; i < count; ++i)
        StoreRaw(dst, dx + i, dy, LoadRaw(ctx, x + i, y));
}

void CopyRowKeyedAny(ContextDescriptor* ctx, int x, int y, int count, int dx, int dy, uint32_t key,
                     ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    if (!Inside(ctx, x, y) || !Inside(dst, dx, dy) || count <= 0 || dst->depth != ctx->depth)
        return;
    count = std::min({count, ctx->width - x, dst->width - dx});
    for (int i = 0; i < count; ++i)
    {
        const uint32_t raw = LoadRaw(ctx, x + i, y);
        // The key is compared with stored values, so callers pass a raw key, not a colour.
        if (raw != key)
            StoreRaw(dst, dx + i, dy, raw);
    }
}

// General form: works through colours, so it serves every depth.
void AlphaCopyAreaGeneral(ContextDescriptor* ctx, int x, int y, int w, int h, int dx, int dy, int alpha,
                          ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    // As in CopyArea, the source is converted to the destination's format first.
    if (dst->format != ctx->format && !ctx->ConvertSelfTo(dst->format))
        return;
    if (ctx->disabled || alpha == 0)
        return;
    // Full alpha is a plain copy. Alpha 0 has already returned with nothing drawn.
    if (alpha >= 255)
    {
        ctx->CopyArea(x, y, w, h, dx, dy, dst);
        return;
    }
    if (!Usable(ctx) || !Usable(dst))
        return;
    int64_t sx = x, sy = y, cw = w, ch = h, tx = dx, ty = dy;
    if (!ClipBoth(ctx, dst, sx, sy, cw, ch, tx, ty))
        return;
    // Works pixel by pixel through GetColor and PutPixel, so the clip rectangles and the palette
    // lookup both apply. This is what lets palette depths blend.
    for (int64_t j = 0; j < ch; ++j)
        for (int64_t i = 0; i < cw; ++i)
        {
            const uint32_t s = ctx->GetColor(int(sx + i), int(sy + j));
            const uint32_t d = dst->GetColor(int(tx + i), int(ty + j));
            dst->PutPixel(int(tx + i), int(ty + j), BlendColor(s, d, uint32_t(alpha)));
        }
}

// Depth-specific form (15, 16, 24, 32): no conversion, no special alpha values.
void AlphaCopyAreaDirect(ContextDescriptor* ctx, int x, int y, int w, int h, int dx, int dy, int alpha,
                         ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    // Without a conversion step the pixel sizes must agree, or the rows would be overrun.
    if (!Usable(ctx) || !Usable(dst) || dst->depth != ctx->depth)
        return;
    int64_t sx = x, sy = y, cw = w, ch = h, tx = dx, ty = dy;
    if (!ClipBoth(ctx, dst, sx, sy, cw, ch, tx, ty))
        return;
    // Bytes are mixed in place in the rows of both images. Alpha is clamped to 0-255, and 0 and
    // 255 still go through MixPixel.
    const int bpp = BytesForDepth(ctx->depth);
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    for (int64_t j = 0; j < ch; ++j)
    {
        const uint8_t* s = RowOf(ctx, int(sy + j)) + sx * bpp;
        uint8_t* d = RowOf(dst, int(ty + j)) + tx * bpp;
        for (int64_t i = 0; i < cw; ++i)
            MixPixel(ctx->depth, d + i * bpp, s + i * bpp, a, Mix);
    }
}

// Rectangle kept inside both images (these entries do not clip to the clip rectangle).
bool KeepInside(const ImageData* src, const ImageData* dst, int& x, int& y, int& w, int& h, int& dx, int& dy)
{
    int64_t sx = x, sy = y, cw = w, ch = h, tx = dx, ty = dy;
    // Fits one axis. A negative start on either side moves both starts by the same amount and
    // shortens the length, and then the length is cut to fit both images. Example: p = -5, q = 10,
    // len = 20 gives p = 0, q = 15, len = 15.
    auto fit = [](int64_t& p, int64_t& q, int64_t& len, int64_t limitP, int64_t limitQ) {
        if (p < 0)
        {
            q -= p;
            len += p;
            p = 0;
        }
        if (q < 0)
        {
            p -= q;
            len += q;
            q = 0;
        }
        len = std::min({len, limitP - p, limitQ - q});
    };
    fit(sx, tx, cw, src->width, dst->width);
    fit(sy, ty, ch, src->height, dst->height);
    if (cw <= 0 || ch <= 0)
        return false;
    x = int(sx), y = int(sy), w = int(cw), h = int(ch), dx = int(tx), dy = int(ty);
    return true;
}

void MaskedAlphaBlitAny(ContextDescriptor* ctx, int x, int y, int w, int h, int dx, int dy, int alpha,
                        ContextDescriptor* mask, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    // The mask is an 8-bit context at least the size of the source, and it is read at the source's
    // coordinates.
    if (!Usable(ctx) || !Usable(dst) || !mask || !mask->data || mask->depth != 8 || dst->depth != ctx->depth ||
        mask->width < ctx->width || mask->height < ctx->height)
        return;
    if (!KeepInside(ctx, dst, x, y, w, h, dx, dy))
        return;
    const int bpp = BytesForDepth(ctx->depth);
    const uint32_t baseAlpha = uint32_t(std::clamp(alpha, 0, 255));
    for (int j = 0; j < h; ++j)
    {
        const uint8_t* s = RowOf(ctx, y + j) + int64_t(x) * bpp;
        const uint8_t* m = RowOf(mask, y + j) + x;
        uint8_t* d = RowOf(dst, dy + j) + int64_t(dx) * bpp;
        for (int i = 0; i < w; ++i)
        {
            // The mask scales the alpha: alpha 200 with mask 128 gives 100. The result is 255 only
            // when both are 255, and then the pixel is copied.
            const uint32_t a = baseAlpha * m[i] / 255;
            if (a == 0)
                continue;
            if (a == 255)
                std::memcpy(d + int64_t(i) * bpp, s + int64_t(i) * bpp, size_t(bpp));
            else if (ctx->depth == 8)
            {
                // Palette indices cannot be mixed: the more opaque half is copied.
                if (a >= 128)
                    d[i] = s[i];
            }
            else
                MixPixel(ctx->depth, d + int64_t(i) * bpp, s + int64_t(i) * bpp, a, Mix);
        }
    }
}

void KeyedAlphaBlitAny(ContextDescriptor* ctx, int x, int y, int w, int h, int dx, int dy, int alpha,
                       uint32_t keyColour, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    if (!Usable(ctx) || !Usable(dst) || dst->depth != ctx->depth)
        return;
    if (!KeepInside(ctx, dst, x, y, w, h, dx, dy))
        return;
    // The key colour is mapped to this depth's raw value before comparing.
    const uint32_t key = ctx->MapColor(keyColour);
    const int bpp = BytesForDepth(ctx->depth);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const uint32_t raw = LoadRaw(ctx, x + i, y + j);
            if (raw == key)
                continue;
            uint8_t* d = RowOf(dst, dy + j) + int64_t(dx + i) * bpp;
            const uint8_t* s = RowOf(ctx, y + j) + int64_t(x + i) * bpp;
            // Other depths take alpha 0-255 and copy outright from 255 up. Only 32 bits uses
            // Mix32.
            if (ctx->depth == 32)
                // Alpha in 32nds here.
                MixPixel(32, d, s, uint32_t(std::clamp(alpha, 0, 32)), Mix32);
            else if (alpha >= 255)
                std::memcpy(d, s, size_t(bpp));
            else
                MixPixel(ctx->depth, d, s, uint32_t(std::clamp(alpha, 0, 255)), Mix);
        }
}

void ScaledMaskedBlitAny(ContextDescriptor* ctx, int, int, int sw, int sh, int dx, int dy, int dw, int dh, int alpha,
                         ContextDescriptor* mask, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
    // The mask must match the source's size exactly, unlike in the masked alpha blit.
    if (!mask || mask->depth != 8 || mask->width != ctx->width || mask->height != ctx->height || !mask->data)
        return;
    if (dst->format != ctx->format)
    {
        if (!ctx->ConvertSelfTo(dst->format))
            return;
        // Depths without this entry have nothing to blit with after the conversion.
        if (!ctx->functions.scaledMaskedBlit)
            return;
    }
    if (!Usable(ctx) || !Usable(dst) || dst->depth != ctx->depth)
        return;
    // Scaling always starts at the source's top-left pixel; the first two values are not read.
    sw = std::min(sw, ctx->width);
    sh = std::min(sh, ctx->height);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    // 16.16 steps through the source; (source << 16) / destination avoids the zero
    // divisor an integer destination/source ratio gives when shrinking.
    const int64_t stepX = (int64_t(sw) << 16) / dw;
    const int64_t stepY = (int64_t(sh) << 16) / dh;
    // The destination span is bounded by the target rectangle, the clip rectangle and the image.
    // Clipping the start leaves tx - dx positive, so the source offset still matches.
    const int64_t left = std::max<int64_t>({dx, dst->clipLeft, 0});
    const int64_t top = std::max<int64_t>({dy, dst->clipTop, 0});
    const int64_t right = std::min<int64_t>({int64_t(dx) + dw - 1, dst->clipRight, int64_t(dst->width) - 1});
    const int64_t bottom = std::min<int64_t>({int64_t(dy) + dh - 1, dst->clipBottom, int64_t(dst->height) - 1});
    const int bpp = BytesForDepth(ctx->depth);
    // Alpha runs 0-32 and is scaled by the mask byte / 255 before being mixed with Mix32.
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 32));
    for (int64_t ty = top; ty <= bottom; ++ty)
    {
        const int64_t syy = ((ty - dy) * stepY) >> 16;
        if (syy >= sh)
            continue;
        for (int64_t tx = left; tx <= right; ++tx)
        {
            // Example: a 100-wide source drawn into 50 pixels gives stepX = (100 << 16) / 50 =
            // 131072, i.e. 2.0, so destination column 7 reads source column 14.
            const int64_t sxx = ((tx - dx) * stepX) >> 16;
            if (sxx >= sw)
                continue;
            const uint32_t b = a * RowOf(mask, int(syy))[sxx] / 255;
            if (b == 0)
                continue;
            MixPixel(ctx->depth, RowOf(dst, int(ty)) + tx * bpp, RowOf(ctx, int(syy)) + sxx * bpp, b, Mix32);
        }
    }
}

void AlphaFillRectAny(ContextDescriptor* ctx, int x, int y, int w, int h, uint32_t colour, int alpha)
{
    if (!Usable(ctx))
        return;
    // KeepInside against the context itself only clamps the rectangle to the image.
    int sx = x, sy = y, dx = x, dy = y;
    if (!KeepInside(ctx, ctx, sx, sy, w, h, dx, dy))
        return;
    // Set only for 15 and 16 bits. The colour's 2-byte raw value is written once and mixed into
    // each pixel at a 2-byte stride.
    uint8_t source[2];
    Write16(source, ctx->MapColor(colour));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            MixPixel(ctx->depth, RowOf(ctx, sy + j) + int64_t(sx + i) * 2, source,
                     uint32_t(std::clamp(alpha, 0, 255)), Mix);
}
} // namespace

void ContextDescriptor::SetupFunctions()
{
    // Starts from an empty table. Every depth, known or not, gets the general alpha copy, and
    // unknown depths keep their line size and pitch.
    functions = tDrawFunctions{};
    functions.alphaCopyArea = AlphaCopyAreaGeneral;
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        // The natural row size, capped at INT32_MAX, becomes both line size and pitch, which is
        // why callers restore any pitch they must keep.
        lineSize = int32_t(std::min<int64_t>(NaturalLineForDepth(depth, width), INT32_MAX));
        pitch = lineSize;
        break;
    default:
        return;
    }
    functions.putPixel = PutPixelAny;
    switch (depth)
    {
    case 1:
    case 4:
        functions.hLine = HLinePacked;
        functions.getColor = GetColorPalette;
        functions.copyRow = CopyRowPacked;
        // Only 4 bits gets the keyed row copy.
        if (depth == 4)
            functions.copyRowKeyed = CopyRowKeyedAny;
        return;
    // 8 bits has no per-pixel blend, scaled blit, keyed blit or fill. It keeps the general alpha
    // copy, since indices are blended through colours.
    case 8:
        functions.hLine = HLineDirect;
        functions.getColor = GetColorPalette;
        functions.copyPixel = CopyPixel8;
        functions.copyPixelMasked = CopyPixelMasked8;
        functions.maskedAlphaBlit = MaskedAlphaBlitAny;
        functions.copyRow = CopyRowBytes;
        functions.copyRowKeyed = CopyRowKeyedAny;
        return;
    default:
        break;
    }
    functions.hLine = HLineDirect;
    functions.getColor = depth == 15 ? GetColor15 : depth == 16 ? GetColor16 : depth == 24 ? GetColor24 : GetColor32;
    functions.copyPixel = depth == 24 ? CopyPixel24 : depth == 32 ? CopyPixel32 : CopyPixel16;
    functions.blendPixel = BlendPixelAny;
    functions.copyPixelMasked = depth == 24 ? CopyPixelMasked24 : depth == 32 ? CopyPixelMasked32 : CopyPixelMasked16;
    // Replaces the general alpha copy, so these depths blend bytes directly and need matching
    // depths.
    functions.alphaCopyArea = AlphaCopyAreaDirect;
    functions.maskedAlphaBlit = MaskedAlphaBlitAny;
    // 16 bits gets no scaled masked blit; 15 bits does.
    if (depth != 16)
        functions.scaledMaskedBlit = ScaledMaskedBlitAny;
    functions.keyedAlphaBlit = KeyedAlphaBlitAny;
    if (depth == 15 || depth == 16)
        functions.alphaFillRect = AlphaFillRectAny;
    functions.copyRow = CopyRowBytes;
    functions.copyRowKeyed = CopyRowKeyedAny;
}

} // namespace Brellik::Graphic
