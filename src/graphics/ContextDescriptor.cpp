#include "graphics/ContextDescriptor.h"
#include "graphics/PixelBytes.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
namespace
{
using namespace PixelBytes;

uint8_t* RowOf(ContextDescriptor* ctx, int y) { return ctx->data + int64_t(y) * ctx->pitch; }

bool Inside(const ImageData* image, int x, int y)
{
    return image->data && x >= 0 && y >= 0 && x < image->width && y < image->height;
}

int BytesForDepth(int depth)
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

int64_t NaturalLineForDepth(int depth, int width)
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
void StoreRaw(ContextDescriptor* ctx, int x, int y, uint32_t raw)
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

uint32_t LoadRaw(const ContextDescriptor* ctx, int x, int y)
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

uint32_t Widen15(uint32_t p)
{
    return ((((p >> 10) & 0x1F) * 255 / 31) << 16) | ((((p >> 5) & 0x1F) * 255 / 31) << 8) | ((p & 0x1F) * 255 / 31);
}
uint32_t Widen16(uint32_t p)
{
    return ((((p >> 11) & 0x1F) * 255 / 31) << 16) | ((((p >> 5) & 0x3F) * 255 / 63) << 8) | ((p & 0x1F) * 255 / 31);
}

// Per-channel mix (destination * (255 - alpha) + source * alpha) / 255.
uint32_t Mix(uint32_t d, uint32_t s, uint32_t alpha) { return (d * (255 - alpha) + s * alpha) / 255; }
// The same in 32nds.
uint32_t Mix32(uint32_t d, uint32_t s, uint32_t alpha) { return (alpha * s + (32 - alpha) * d) / 32; }

uint32_t Mix555(uint32_t d, uint32_t s, uint32_t a, uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
{
    const uint32_t r = mix((d >> 10) & 0x1F, (s >> 10) & 0x1F, a);
    const uint32_t g = mix((d >> 5) & 0x1F, (s >> 5) & 0x1F, a);
    const uint32_t b = mix(d & 0x1F, s & 0x1F, a);
    return (d & 0x8000) | (r << 10) | (g << 5) | b;
}
uint32_t Mix565(uint32_t d, uint32_t s, uint32_t a, uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
{
    const uint32_t r = mix((d >> 11) & 0x1F, (s >> 11) & 0x1F, a);
    const uint32_t g = mix((d >> 5) & 0x3F, (s >> 5) & 0x3F, a);
    const uint32_t b = mix(d & 0x1F, s & 0x1F, a);
    return (r << 11) | (g << 5) | b;
}

// Mixes one pixel of the given depth at dst with src.
void MixPixel(int depth, uint8_t* dst, const uint8_t* src, uint32_t a, uint32_t (*mix)(uint32_t, uint32_t, uint32_t))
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

// ---- table entries ----------------------------------------------------------

void PutPixelAny(ContextDescriptor* ctx, int x, int y, uint32_t raw)
{
    if (Inside(ctx, x, y))
        StoreRaw(ctx, x, y, raw);
}

uint32_t GetColorPalette(ContextDescriptor* ctx, int x, int y)
{
    if (!Inside(ctx, x, y))
        return 0;
    const uint32_t index = LoadRaw(ctx, x, y);
    const Palette& pal = ctx->palette;
    return (uint32_t(pal.Red(index)) << 16) | (uint32_t(pal.Green(index)) << 8) | pal.Blue(index);
}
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
    const int perByte = ctx->depth == 1 ? 8 : 2;
    const uint32_t raw = ctx->MapColor(colour);
    const uint8_t fill = ctx->depth == 1 ? (raw ? 0xFF : 0x00) : uint8_t(((raw & 0xF) << 4) | (raw & 0xF));
    int x = x1;
    while (x <= x2 && x % perByte != 0)
        ctx->PutPixel(x++, y, colour);
    uint8_t* row = RowOf(ctx, y);
    while (x + perByte - 1 <= x2)
    {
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
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ctx->width - 1);
    const uint32_t raw = ctx->MapColor(colour);
    for (int x = x1; x <= x2; ++x)
        StoreRaw(ctx, x, y, raw);
}

void CopyPixel8(uint8_t* d, const uint8_t* s) { d[0] = s[0]; }
void CopyPixel16(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 2); }
void CopyPixel24(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 3); }
void CopyPixel32(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 4); }
void CopyPixelMasked8(uint8_t* d, const uint8_t* s, const uint8_t* m)
{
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
    MixPixel(ctx->depth, d, s, uint32_t(std::clamp(alpha, 0, 255)), Mix);
}

// Clips the rectangle (x, y, w, h) going to (dx, dy) against the source's and then the
// destination's clip rectangles (each also kept inside its image). A cut left or top
// edge moves the other position by the same amount.
bool ClipBoth(const ContextDescriptor* src, const ContextDescriptor* dst, int64_t& x, int64_t& y, int64_t& w,
              int64_t& h, int64_t& dx, int64_t& dy)
{
    auto clipTo = [](const ContextDescriptor* c, int64_t& px, int64_t& py, int64_t& ow, int64_t& oh, int64_t& qx,
                     int64_t& qy) {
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

bool Usable(const ContextDescriptor* c) { return c && c->data && !c->disabled && c->width > 0 && c->height > 0; }

// Rows copied with memmove so that a copy within one context may overlap.
void CopyRowBytes(ContextDescriptor* ctx, int x, int y, int count, int dx, int dy, ContextDescriptor* dst)
{
    if (!dst)
        dst = ctx;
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
    if (dst->format != ctx->format && !ctx->ConvertSelfTo(dst->format))
        return;
    if (ctx->disabled || alpha == 0)
        return;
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
    sw = std::min(sw, ctx->width);
    sh = std::min(sh, ctx->height);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    // 16.16 steps through the source; (source << 16) / destination avoids the zero
    // divisor an integer destination/source ratio gives when shrinking.
    const int64_t stepX = (int64_t(sw) << 16) / dw;
    const int64_t stepY = (int64_t(sh) << 16) / dh;
    const int64_t left = std::max<int64_t>({dx, dst->clipLeft, 0});
    const int64_t top = std::max<int64_t>({dy, dst->clipTop, 0});
    const int64_t right = std::min<int64_t>({int64_t(dx) + dw - 1, dst->clipRight, int64_t(dst->width) - 1});
    const int64_t bottom = std::min<int64_t>({int64_t(dy) + dh - 1, dst->clipBottom, int64_t(dst->height) - 1});
    const int bpp = BytesForDepth(ctx->depth);
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 32));
    for (int64_t ty = top; ty <= bottom; ++ty)
    {
        const int64_t syy = ((ty - dy) * stepY) >> 16;
        if (syy >= sh)
            continue;
        for (int64_t tx = left; tx <= right; ++tx)
        {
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
    int sx = x, sy = y, dx = x, dy = y;
    if (!KeepInside(ctx, ctx, sx, sy, w, h, dx, dy))
        return;
    uint8_t source[2];
    Write16(source, ctx->MapColor(colour));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            MixPixel(ctx->depth, RowOf(ctx, sy + j) + int64_t(sx + i) * 2, source,
                     uint32_t(std::clamp(alpha, 0, 255)), Mix);
}
} // namespace

// ---- ContextDescriptor ------------------------------------------------------

ContextDescriptor::ContextDescriptor() = default;

ContextDescriptor::ContextDescriptor(const ImageData& source) : ImageData(source)
{
    if (data)
    {
        const int32_t keptPitch = pitch;
        depth = BitsPerPixel(format);
        disabled = false;
        ResetClip();
        SetupFunctions();
        pitch = keptPitch;
    }
}

ContextDescriptor::ContextDescriptor(const ContextDescriptor& source) : ContextDescriptor(static_cast<const ImageData&>(source))
{
    if (data)
    {
        clipLeft = source.clipLeft;
        clipTop = source.clipTop;
        clipRight = source.clipRight;
        clipBottom = source.clipBottom;
    }
}

ContextDescriptor::~ContextDescriptor() = default;

bool ContextDescriptor::ConvertSelfTo(ImageFormat newFormat, int newPitch, bool useKey, uint32_t key, int x, int y,
                                      int newWidth, int newHeight)
{
    if (!ImageData::ConvertSelfTo(newFormat, newPitch, useKey, key, x, y, newWidth, newHeight))
        return false;
    // The rows were laid out with the converted pitch; keep it.
    const int32_t keptPitch = pitch;
    depth = BitsPerPixel(format);
    SetupFunctions();
    pitch = keptPitch;
    clipRight = std::min(clipRight, width - 1);
    clipBottom = std::min(clipBottom, height - 1);
    return true;
}

void ContextDescriptor::Attach(int newWidth, int newHeight, int newPitch, ImageFormat newFormat, void* pixels)
{
    ImageData::Attach(newWidth, newHeight, newPitch, newFormat, pixels);
    depth = BitsPerPixel(newFormat);
    ResetClip();
    disabled = false;
    SetupFunctions();
    if (newPitch != 0)
        pitch = newPitch;
}

bool ContextDescriptor::CreateData(int newWidth, int newHeight, ImageFormat newFormat, int newPitch)
{
    if (!ImageData::CreateData(newWidth, newHeight, newFormat, newPitch))
        return false;
    depth = BitsPerPixel(newFormat);
    ResetClip();
    disabled = false;
    SetupFunctions();
    // The pixels were allocated with this pitch.
    if (newPitch != 0)
        pitch = newPitch;
    return true;
}

void ContextDescriptor::AttachPixels(void* pixels, int32_t newWidth, int32_t newHeight, int32_t newDepth,
                                     const Palette* newPalette)
{
    FreePixels();
    disabled = false;
    data = static_cast<uint8_t*>(pixels);
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    palette.Clear();
    if (depth <= 8 && newPalette)
        palette = *newPalette;
}

bool ContextDescriptor::AttachSurface(const tSurfaceDescription* surface, const Palette* surfacePalette)
{
    if (!surface)
        return false;
    AttachPixels(surface->pixels, surface->width, surface->height, surface->depth, surfacePalette);
    ResetClip();
    format = depth > 32 ? FormatNone : FormatFromDepth(depth);
    SetupFunctions();
    if (surface->hasColorKey)
    {
        if (depth == 15)
            colorKey = Widen15(surface->colorKey);
        else if (depth == 16)
            colorKey = Widen16(surface->colorKey);
        else
            colorKey = surface->colorKey;
    }
    return true;
}

bool ContextDescriptor::AttachView(const tViewDescription* view, const Palette* viewPalette)
{
    if (!view)
        return false;
    AttachPixels(view->pixels, view->parentWidth, view->parentHeight, view->depth, viewPalette);
    format = depth > 32 ? FormatNone : FormatFromDepth(depth);
    SetupFunctions();
    pitch = view->pitch;
    clipLeft = view->clipLeft;
    clipTop = view->clipTop;
    clipRight = view->clipRight;
    clipBottom = view->clipBottom;
    const int xOffset = view->xOffset;
    const int yOffset = view->yOffset;
    if (xOffset == 0 && yOffset == 0)
        return true;

    // An offset outside the parent leaves nothing to draw into.
    if (xOffset < 0 || yOffset < 0 || xOffset >= view->parentWidth || yOffset >= view->parentHeight ||
        int64_t(yOffset) + height < clipTop || int64_t(xOffset) + width < clipLeft)
    {
        disabled = true;
        return true;
    }
    clipLeft = std::max(clipLeft - xOffset, 0);
    clipTop = std::max(clipTop - yOffset, 0);
    clipRight -= xOffset;
    clipBottom -= yOffset;
    if (int64_t(yOffset) + height >= view->parentHeight)
    {
        height = view->parentHeight - yOffset;
        if (clipBottom >= height)
            clipBottom = clipTop + height - 1;
    }
    if (int64_t(xOffset) + width >= view->parentWidth)
    {
        width = view->parentWidth - xOffset;
        if (clipRight >= width)
            clipRight = clipLeft + width - 1;
    }
    if (data)
    {
        const int64_t xBytes = depth >= 8 ? int64_t(xOffset) * BytesForDepth(depth) : int64_t(xOffset) * depth / 8;
        data += int64_t(yOffset) * pitch + xBytes;
    }
    return true;
}

void ContextDescriptor::SetupFunctions()
{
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
        if (depth == 4)
            functions.copyRowKeyed = CopyRowKeyedAny;
        return;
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
    functions.alphaCopyArea = AlphaCopyAreaDirect;
    functions.maskedAlphaBlit = MaskedAlphaBlitAny;
    if (depth != 16)
        functions.scaledMaskedBlit = ScaledMaskedBlitAny;
    functions.keyedAlphaBlit = KeyedAlphaBlitAny;
    if (depth == 15 || depth == 16)
        functions.alphaFillRect = AlphaFillRectAny;
    functions.copyRow = CopyRowBytes;
    functions.copyRowKeyed = CopyRowKeyedAny;
}

uint32_t ContextDescriptor::MapColor(uint32_t c) const
{
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
        return palette.Empty() ? 0 : palette.FindColor(c);
    case 15:
        return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
    case 16:
        return ((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F);
    case 24:
        return c & 0xFFFFFF;
    default:
        return c;
    }
}

void ContextDescriptor::PutPixel(int x, int y, uint32_t colour)
{
    if (!data || disabled || !functions.putPixel)
        return;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom)
        return;
    functions.putPixel(this, x, y, MapColor(colour));
}

uint32_t ContextDescriptor::GetColor(int x, int y)
{
    if (!data || disabled || !functions.getColor)
        return 0;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom)
        return 0;
    return functions.getColor(this, x, y);
}

void ContextDescriptor::PutDirectPixel(int x, int y, uint32_t raw)
{
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        if (Inside(this, x, y))
            StoreRaw(this, x, y, raw);
        return;
    default:
        LogInfo("ContextDescriptor::PutDirectPixel unsupported depth %d\n", depth);
        return;
    }
}

uint32_t ContextDescriptor::GetDirectPixel(int x, int y) const
{
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        return Inside(this, x, y) ? LoadRaw(this, x, y) : 0;
    default:
        LogInfo("ContextDescriptor::GetDirectPixel unsupported depth %d\n", depth);
        return 0;
    }
}

void ContextDescriptor::CopyArea(int x, int y, int areaWidth, int areaHeight, int destX, int destY,
                                 ContextDescriptor* destination)
{
    ContextDescriptor* dst = destination ? destination : this;
    if (dst->format != format && !ConvertSelfTo(dst->format))
    {
        LogInfo("CopyArea: ConvertSelfTo failed");
        LogInfo("Format not matching  (%d != %d)", int(format), int(dst->format));
        return;
    }
    // A disabled destination takes nothing either.
    if (!Usable(this) || !Usable(dst) || !functions.copyRow || dst->depth != depth)
        return;
    int64_t sx = x, sy = y, w = areaWidth, h = areaHeight, tx = destX, ty = destY;
    if (!ClipBoth(this, dst, sx, sy, w, h, tx, ty))
        return;
    if (dst == this && ty > sy)
    {
        // Overlapping copy downwards within one image: rows from the bottom up.
        for (int64_t j = h - 1; j >= 0; --j)
            functions.copyRow(this, int(sx), int(sy + j), int(w), int(tx), int(ty + j), dst);
        return;
    }
    for (int64_t j = 0; j < h; ++j)
        functions.copyRow(this, int(sx), int(sy + j), int(w), int(tx), int(ty + j), dst);
}

void ContextDescriptor::AlphaCopyArea(int x, int y, int areaWidth, int areaHeight, int destX, int destY, int alpha,
                                      ContextDescriptor* destination)
{
    if (functions.alphaCopyArea)
        functions.alphaCopyArea(this, x, y, areaWidth, areaHeight, destX, destY, alpha,
                                destination ? destination : this);
}

void ContextDescriptor::HLine(int x1, int x2, int y, uint32_t colour)
{
    if (data && !disabled && functions.hLine)
        functions.hLine(this, x1, x2, y, colour);
}

void ContextDescriptor::ResetClip()
{
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
}

void ContextDescriptor::SetClip(int left, int top, int right, int bottom)
{
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
}

} // namespace Brellik::Graphic
