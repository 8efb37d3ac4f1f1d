// ImageData::ConvertSelfTo: every supported pair of pixel formats, one pixel at a time,
// with a colour key made transparent on the way.
#include "graphics/ImageData.h"
#include "graphics/PixelBytes.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Brellik::Graphic
{
namespace
{
using namespace PixelBytes;

// 0xRRGGBB to the 15-bit and 16-bit layouts, keeping the top bits of each channel.
uint32_t To555(uint32_t c) { return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F); }
// Packs 0xRRGGBB into 5-6-5 by keeping the top 5, 6 and 5 bits of red, green and blue; for example
// 0xFF8040 gives 0xF800 | 0x400 | 0x8 = 0xFC08.
uint32_t To565(uint32_t c) { return ((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F); }
// Stretches a 5-bit channel to 0..255 with truncating division: 31 gives 255, 16 gives 131 and 0
// gives 0.
uint32_t Widen5(uint32_t v) { return v * 255 / 31; }
// 5-5-5 (bit 15 ignored) to 0xRRGGBB.
uint32_t From555(uint32_t p)
{
    // Each 5-bit field is widened separately and placed at bits 16, 8 and 0, so 0x7FFF becomes
    // 0xFFFFFF.
    return (Widen5((p >> 10) & 0x1F) << 16) | (Widen5((p >> 5) & 0x1F) << 8) | Widen5(p & 0x1F);
}
// Rescales a 5-bit green to 6 bits with rounding, so 31 maps to 63 and 16 maps to (1008 + 15) / 31
// = 33.
uint32_t Green5To6(uint32_t g) { return (g * 63 + 15) / 31; }
// 0xRRGGBB to 4-4-4 in the low 12 bits.
uint32_t To444(uint32_t c) { return ((c >> 12) & 0xF00) | ((c >> 8) & 0xF0) | ((c >> 4) & 0xF); }

// Palette index of a pixel of a palette format at column x of a row.
uint32_t PaletteIndex(ImageFormat format, const uint8_t* row, int x)
{
    // Sub-byte formats are packed most significant bits first. Palette4 puts even columns in the
    // high nibble, so x = 3 reads row[1] & 0x0F. Palette1 with x = 10 reads bit 5 of row[1], and
    // Palette2 with x = 5 reads bits 5..4 of row[1].
    switch (format)
    {
    case Palette8:
        return row[x];
    case Palette4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case Palette1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case Palette2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    default:
        return 0;
    }
}

// Folds a pair of format values into one switch key; the result is unique only while `to` stays
// below 16.
constexpr int Pair(int from, int to) { return from * 16 + to; }

// This is the whole list of conversions ConvertSelfTo accepts, and any other pair is logged and
// refused. A rule added to PixelConverter has no effect unless its pair is also listed here.
bool IsSupportedPair(int from, int to)
{
    switch (Pair(from, to))
    {
    case Pair(1, 2): case Pair(1, 3): case Pair(1, 4): case Pair(1, 5): case Pair(1, 6): case Pair(1, 7):
    case Pair(2, 2): case Pair(2, 3): case Pair(2, 4): case Pair(2, 7):
    case Pair(3, 2): case Pair(3, 3): case Pair(3, 4): case Pair(3, 5): case Pair(3, 6): case Pair(3, 7):
    case Pair(3, 9):
    case Pair(4, 2): case Pair(4, 3):
    case Pair(5, 2): case Pair(5, 3): case Pair(5, 4): case Pair(5, 6): case Pair(5, 7):
    case Pair(6, 2): case Pair(6, 3): case Pair(6, 4): case Pair(6, 5): case Pair(6, 7): case Pair(6, 8):
    case Pair(6, 9):
    case Pair(7, 2): case Pair(7, 3): case Pair(7, 4): case Pair(7, 5): case Pair(7, 7): case Pair(7, 8):
    case Pair(7, 9):
    case Pair(8, 3): case Pair(8, 4): case Pair(8, 7): case Pair(8, 8):
    case Pair(11, 1): case Pair(11, 3): case Pair(11, 4): case Pair(11, 5): case Pair(11, 6):
    case Pair(12, 1): case Pair(12, 3): case Pair(12, 4): case Pair(12, 5): case Pair(12, 6):
        return true;
    default:
        return false;
    }
}

// Converts one source pixel at (sx of row sp) into the destination pixel dp.
// The destination starts as zero bytes; a rule that writes nothing leaves 0.
struct PixelConverter
{
    const ImageData& source;
    int from;
    int to;
    bool useKey;
    uint32_t key;
    uint32_t key15;
    uint32_t key16;
    uint32_t key24;
    // Compared as int64_t, so -1 can never equal a real palette index. It is only searched for
    // Palette8 sources, so for other palette formats it stays -1.
    int64_t keyIndex; // first palette index whose colour is the key, or -1

    // bpp is 0 for the sub-byte palette formats, so sp falls back to the row start and the palette
    // cases read from row and sx through PaletteIndex. A source format with no case here leaves
    // the destination pixel at zero.
    void operator()(const uint8_t* row, int sx, uint8_t* dp) const
    {
        const int bpp = BytesPerPixel(ImageFormat(from));
        const uint8_t* sp = bpp > 0 ? row + int64_t(sx) * bpp : row;
        switch (from)
        {
        case Palette8:
        case Palette4:
        case Palette1:
            FromPalette(PaletteIndex(ImageFormat(from), row, sx), dp);
            return;
        case A1R5G5B5:
            From1555(Read16(sp), dp);
            return;
        case X1R5G5B5:
            FromX555(Read16(sp), dp);
            return;
        case R5G6B5:
            From565(Read16(sp), dp);
            return;
        case R8G8B8:
            From888(Read24(sp), dp);
            return;
        case X8R8G8B8:
        case A8R8G8B8:
            From8888(Read32(sp), dp);
            return;
        case A8:
            FromA8(sp[0], dp);
            return;
        default:
            return;
        }
    }

    // A Palette8 target keeps the index itself. Every other target looks the colour up, and
    // ColorAt gives 0 for an index past the palette's end.
    void FromPalette(uint32_t index, uint8_t* dp) const
    {
        if (to == Palette8)
        {
            dp[0] = uint8_t(index);
            return;
        }
        const uint32_t c = source.palette.ColorAt(index);
        switch (to)
        {
        case A1R5G5B5:
        {
            // The key is compared after reduction to 5-5-5, so any palette colour that packs to
            // the same 15 bits as the key is also left with bit 15 clear.
            uint32_t v = To555(c);
            if (!(useKey && v == key15))
                v |= 0x8000;
            Write16(dp, v);
            return;
        }
        case X1R5G5B5:
            Write16(dp, To555(c));
            return;
        case R5G6B5:
            Write16(dp, To565(c));
            return;
        case R8G8B8:
            Write24(dp, c);
            return;
        case X8R8G8B8:
            // Palette8 leaves the top byte 0, the packed palette formats set it.
            Write32(dp, from == Palette8 ? c : (c | 0xFF000000u));
            return;
        case A8R8G8B8:
            // Keying here goes by palette index, not by colour. If several entries share the key
            // colour, only the first one found becomes transparent.
            Write32(dp, c | ((useKey && int64_t(index) == keyIndex) ? 0u : 0xFF000000u));
            return;
        default:
            return;
        }
    }

    void From1555(uint32_t p, uint8_t* dp) const
    {
        // The comparison ignores bit 15, so a pixel matches the key whatever its alpha bit.
        const bool match = (p & 0x7FFF) == key15;
        switch (to)
        {
        case A1R5G5B5:
            Write16(dp, (useKey && match) ? 0 : (p | 0x8000));
            return;
        case X1R5G5B5:
            // Pixels equal to the key become 0 whether or not a key was asked for.
            Write16(dp, match ? 0 : p);
            return;
        case R5G6B5:
            // Both transparent and keyed pixels become 0. Otherwise red moves up one bit and green
            // is widened from 5 to 6 bits, so 0xFFFF becomes 0xF800 | 0x7E0 | 0x1F = 0xFFFF.
            if (!(p & 0x8000) || match)
                Write16(dp, 0);
            else
                Write16(dp, (p & 0x7C00) << 1 | Green5To6((p >> 5) & 0x1F) << 5 | (p & 0x1F));
            return;
        case A8R8G8B8:
        {
            // The single alpha bit becomes full or zero alpha; a keyed opaque pixel also gets zero
            // alpha.
            uint32_t alpha = (p & 0x8000) ? 0xFF000000u : 0u;
            if (useKey && (p & 0x8000) && match)
                alpha = 0;
            Write32(dp, From555(p) | alpha);
            return;
        }
        default:
            return;
        }
    }

    void FromX555(uint32_t p, uint8_t* dp) const
    {
        const bool match = (p & 0x7FFF) == key15;
        switch (to)
        {
        case A1R5G5B5:
            // A keyed pixel is written as read, without setting bit 15; every other pixel is
            // marked opaque.
            Write16(dp, (useKey && match) ? p : (p | 0x8000));
            return;
        case X1R5G5B5:
            Write16(dp, (useKey && match) ? 0 : p);
            return;
        case R5G6B5:
            Write16(dp, (p & 0x7C00) << 1 | Green5To6((p >> 5) & 0x1F) << 5 | (p & 0x1F));
            return;
        case R8G8B8:
            Write24(dp, From555(p));
            return;
        case X8R8G8B8:
            // Without a key the top byte stays 0. With a key, unmatched pixels get 0xFF there and
            // keyed ones become 0 entirely.
            if (useKey)
                Write32(dp, match ? 0 : (From555(p) | 0xFF000000u));
            else
                Write32(dp, From555(p));
            return;
        case A8R8G8B8:
            Write32(dp, (useKey && match) ? 0 : (From555(p) | 0xFF000000u));
            return;
        case A4R4G4B4:
            // Keeps the top 4 of each 5-bit channel and sets full alpha, so 0x7FFF gives 0xFFFF.
            Write16(dp, 0xF000 | (((p >> 11) & 0xF) << 8) | (((p >> 6) & 0xF) << 4) | ((p >> 1) & 0xF));
            return;
        default:
            return;
        }
    }

    void From565(uint32_t p, uint8_t* dp) const
    {
        // Drops the lowest green bit so the three fields fit 5-5-5. For example 0xFFFF narrows to
        // 0x7FFF.
        const uint32_t narrowed = ((p >> 1) & 0x7FE0) | (p & 0x1F);
        switch (to)
        {
        case A1R5G5B5:
            // The key is compared against the whole 5-6-5 value, not the narrowed one.
            Write16(dp, (useKey && p == key16) ? 0 : (narrowed | 0x8000));
            return;
        case X1R5G5B5:
            Write16(dp, narrowed);
            return;
        default:
            return;
        }
    }

    void From888(uint32_t p, uint8_t* dp) const
    {
        const bool match = p == key24;
        switch (to)
        {
        case A1R5G5B5:
            // The key is honoured whether or not it was asked for.
            Write16(dp, To555(p) | (match ? 0 : 0x8000));
            return;
        case X1R5G5B5:
            Write16(dp, To555(p));
            return;
        case R5G6B5:
            Write16(dp, To565(p));
            return;
        case X8R8G8B8:
            // Without an alpha source every pixel is made opaque; the key is not applied for this
            // target.
            Write32(dp, p | 0xFF000000u);
            return;
        case A8R8G8B8:
            Write32(dp, p | ((useKey && match) ? 0u : 0xFF000000u));
            return;
        default:
            return;
        }
    }

    void From8888(uint32_t p, uint8_t* dp) const
    {
        const uint32_t rgb = p & 0xFFFFFF;
        // Only the colour bits are compared with the key; the source's alpha byte plays no part in
        // matching.
        const bool keyed = useKey && rgb == key24;
        switch (to)
        {
        case A1R5G5B5:
            Write16(dp, To555(rgb) | (keyed ? 0 : 0x8000));
            return;
        case X1R5G5B5:
            Write16(dp, To555(rgb));
            return;
        case R5G6B5:
            Write16(dp, To565(rgb));
            return;
        case R8G8B8:
            Write24(dp, rgb);
            return;
        case A8R8G8B8:
            if (from == X8R8G8B8)
                Write32(dp, rgb | (keyed ? 0u : 0xFF000000u));
            else
                Write32(dp, keyed ? rgb : p);
            return;
        case A8:
            if (from == X8R8G8B8)
                dp[0] = keyed ? 0 : 255;
            else
                dp[0] = keyed ? 0 : uint8_t(p >> 24);
            return;
        case A4R4G4B4:
            if (from == X8R8G8B8)
                Write16(dp, To444(rgb) | (keyed ? 0 : 0xF000));
            else
                Write16(dp, To444(rgb) | ((p >> 28) << 12));
            return;
        default:
            return;
        }
    }

    void FromA8(uint32_t v, uint8_t* dp) const
    {
        switch (to)
        {
        case A8:
            dp[0] = uint8_t(v);
            return;
        case X1R5G5B5:
            // Alpha only decides on or off here: any nonzero alpha gives 0x7FFF, and 0 gives 0.
            Write16(dp, v ? 0x7FFF : 0);
            return;
        case R5G6B5:
            Write16(dp, v ? 0xF81F : 0);
            return;
        case A8R8G8B8:
            // The colour is white and the A8 value becomes the alpha byte, so 0x80 gives
            // 0x80FFFFFF.
            Write32(dp, 0xFFFFFF | (v << 24));
            return;
        default:
            return;
        }
    }
};

} // namespace

bool ImageData::ConvertSelfTo(ImageFormat newFormat, int newPitch, bool useKey, uint32_t key, int x, int y,
                              int newWidth, int newHeight)
{
    // The same format needs no work unless a key must be applied to a format with alpha. In that
    // early return x, y, newWidth and newHeight are ignored and nothing is reallocated.
    if (newFormat == format)
    {
        if (!useKey)
            return true;
        if (format != A1R5G5B5 && format != A8R8G8B8 && format != A8 && format != A4R4G4B4)
            return true;
    }
    // A zero width or height means keeping the current one.
    if (newWidth == 0)
        newWidth = width;
    if (newHeight == 0)
        newHeight = height;

    // A refused pair leaves the image untouched.
    if (!IsSupportedPair(format, newFormat))
    {
        LogError("ImageData::ConvertInto missing conversion code from %d to %d", int(format), int(newFormat));
        LogError("ImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n", int(format), int(newFormat),
                 useKey ? 1 : 0, key);
        return false;
    }
    // Empty sizes are allowed here; they lead to a zero-byte target.
    if (!CheckImageSize("ImageData::ConvertSelfTo", newWidth, newHeight, true) || newPitch < 0)
        return false;

    // Pitch 0: the current width's line size in the new format, but never shorter
    // than a row of the (possibly larger) target.
    const int targetLine = NaturalLineSize(newFormat, newWidth);
    // Example: R8G8B8 at width 100 cropped to newWidth 50 with pitch 0 gives max(300, 150) = 300.
    // A requested pitch of 120 is raised to 150.
    int targetPitch = newPitch;
    if (targetPitch == 0)
        targetPitch = std::max(NaturalLineSize(newFormat, width), targetLine);
    if (targetPitch < targetLine)
        targetPitch = targetLine;

    // Computed in 64 bits so that pitch times height cannot overflow before the limit check. Zero
    // bytes yields a null target and still succeeds.
    const int64_t bytes = int64_t(targetPitch) * newHeight;
    uint8_t* target = bytes > MaxImageBytes ? nullptr : AllocZeroed(size_t(bytes));
    if (bytes > 0 && !target)
    {
        LogError("ImageData::ConvertSelfTo new failed to alloc %d bytes", int(std::min<int64_t>(bytes, INT32_MAX)));
        return false;
    }

    // The key is reduced once to each packed layout so every pixel compares against a ready value.
    PixelConverter convert{*this, int(format), int(newFormat), useKey, key, To555(key), To565(key),
                           key & 0xFFFFFF, -1};
    // Only a Palette8 source is searched. The first entry whose RGB equals the key wins.
    if (format == Palette8 && useKey)
    {
        for (uint32_t i = 0; i < palette.Count(); ++i)
            if (palette.ColorAt(i) == (key & 0xFFFFFF))
            {
                convert.keyIndex = i;
                break;
            }
    }

    const int targetBpp = BytesPerPixel(newFormat);
    // Without source pixels the target stays all zero.
    if (data)
    {
        // Pixels of the rectangle that lie outside the source stay 0.
        for (int row = 0; row < newHeight; ++row)
        {
            // x and y may be negative or run past the source, so the rectangle can crop or extend
            // the image.
            const int sy = y + row;
            if (sy < 0 || sy >= height)
                continue;
            const uint8_t* sourceRow = data + int64_t(sy) * pitch;
            uint8_t* targetRow = target + int64_t(row) * targetPitch;
            for (int col = 0; col < newWidth; ++col)
            {
                const int sx = x + col;
                if (sx < 0 || sx >= width)
                    continue;
                convert(sourceRow, sx, targetRow + int64_t(col) * targetBpp);
            }
        }
    }

    // A Palette8 target gets 256 entries. Up to 256 old entries are copied and the rest stay
    // black, so a source without a palette ends up with an all-black one.
    Palette newPalette;
    if (newFormat == Palette8)
    {
        newPalette.Create(256);
        const uint32_t n = std::min<uint32_t>(palette.Count(), 256);
        if (n > 0)
            std::memcpy(newPalette.Entries(), palette.Entries(), size_t(n) * 3);
    }

    // The old pixels are freed only now, because the converter read them and the old palette
    // above.
    FreePixels();
    data = target;
    // With zero bytes there is no buffer and nothing owned.
    ownsData = target != nullptr;
    format = newFormat;
    width = newWidth;
    height = newHeight;
    lineSize = targetLine;
    pitch = targetPitch;
    // The key is stored even when useKey was false.
    colorKey = key;
    // Every other target format keeps the old palette as it was.
    if (newFormat == Palette8)
        palette = std::move(newPalette);
    return true;
}
} // namespace Brellik::Graphic
