/*
 * Implements how a ContextDescriptor gets its pixels and its per-pixel entry points. Copying,
 * converting, Attach, CreateData, AttachSurface and AttachView derive the depth from a format or
 * description, then reset, clamp or take over the clip rectangle, and call SetupFunctions to
 * choose the drawing table. The drawing methods check data, disabled and the table entry, clip
 * against the inclusive clip rectangle and hand the work to the table functions. MapColor turns
 * 0xRRGGBB into the raw value of the depth before storing.
 */
#include "graphics/ContextDescriptor.h"
#include "graphics/ContextPixels.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
using namespace ContextPixels;

// ---- ContextDescriptor ------------------------------------------------------

ContextDescriptor::ContextDescriptor() = default;

ContextDescriptor::ContextDescriptor(const ImageData& source) : ImageData(source)
{
    // Without pixels the context stays disabled, with no drawing functions.
    if (data)
    {
        // SetupFunctions overwrites pitch with the natural row size, so the copied pitch, which
        // describes the copied rows, is saved and put back.
        const int32_t keptPitch = pitch;
        depth = BitsPerPixel(format);
        disabled = false;
        ResetClip();
        SetupFunctions();
        pitch = keptPitch;
    }
}

// The delegated constructor reset the clip rectangle to the whole image, so the source's clip is
// copied over it.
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
    // A crop to a smaller size may leave the right or bottom edge outside the image. Left and top
    // are kept as they were.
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
    // With 0 the natural pitch chosen by SetupFunctions stands.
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
    // The format is left unchanged here. AttachSurface and AttachView set it after this call.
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
    // Depths that SetupFunctions does not know get a table holding only the general alpha copy.
    format = depth > 32 ? FormatNone : FormatFromDepth(depth);
    SetupFunctions();
    if (surface->hasColorKey)
    {
        // At 15 and 16 bits the key is kept widened, in the form GetColor reports. Other depths
        // keep the raw value.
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
    // The context first spans the whole parent, with the view's pitch and with its clip given in
    // parent coordinates.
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
    // Moves the clip into view coordinates and shrinks the size to what remains of the parent.
    // Example: parent 100 x 50, offset (30, 10) and clip 0..99 x 0..49 give width 70, height 40
    // and clip 0..69 x 0..39.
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
        // Below 8 bits the byte offset is truncated: offset 3 at 4 bits gives 12 / 8 = 1 byte.
        const int64_t xBytes = depth >= 8 ? int64_t(xOffset) * BytesForDepth(depth) : int64_t(xOffset) * depth / 8;
        data += int64_t(yOffset) * pitch + xBytes;
    }
    return true;
}

uint32_t ContextDescriptor::MapColor(uint32_t c) const
{
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
        // Palette depths store the index FindColor returns, or 0 with an empty palette.
        return palette.Empty() ? 0 : palette.FindColor(c);
    case 15:
        // Keeps the top 5 bits of each channel (6 for green at 16 bits). 0xFF8000 gives 0x7E00 at
        // 15 bits and 0xFC00 at 16 bits.
        return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
    case 16:
        return ((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F);
    case 24:
        return c & 0xFFFFFF;
    default:
        // At 32 bits and at unknown depths the value passes through unchanged, alpha byte
        // included.
        return c;
    }
}

void ContextDescriptor::PutPixel(int x, int y, uint32_t colour)
{
    if (!data || disabled || !functions.putPixel)
        return;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom)
        return;
    // The table entry checks the image bounds once more.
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
    // Bypasses both the clip rectangle and the table. Only the image bounds apply.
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
    // This context itself is converted, so its pixels and depth stay in the destination's format
    // after the call.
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
    // Going from the bottom up means no row is overwritten before it has been read. Overlap within
    // a row is left to copyRow.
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
    // The entry is null only before SetupFunctions has run.
    if (functions.alphaCopyArea)
        functions.alphaCopyArea(this, x, y, areaWidth, areaHeight, destX, destY, alpha,
                                destination ? destination : this);
}

void ContextDescriptor::HLine(int x1, int x2, int y, uint32_t colour)
{
    // No clip check here: HLineDirect keeps only to the image, while HLinePacked clips its partial
    // bytes through PutPixel.
    if (data && !disabled && functions.hLine)
        functions.hLine(this, x1, x2, y, colour);
}

void ContextDescriptor::ResetClip()
{
    clipLeft = 0;
    clipTop = 0;
    // A width or height of 0 leaves right or bottom at -1, which is an empty clip.
    clipRight = width - 1;
    clipBottom = height - 1;
}

void ContextDescriptor::SetClip(int left, int top, int right, int bottom)
{
    // No checks are made. PutPixel and GetColor compare against these edges as given.
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
}

} // namespace Brellik::Graphic
