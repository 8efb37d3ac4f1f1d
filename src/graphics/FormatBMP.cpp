/*
 * Reads Windows bitmaps from a file or a memory buffer into a one-frame ImageSet, and writes
 * images back as uncompressed, bottom-up bitmaps with the 40-byte header. LoadFromMemory reads the
 * file header, one of several info header sizes, optional bit-field masks and the palette. It then
 * picks one of three pixel paths: run-length decoding in DecodeRle, per-channel extraction through
 * tChannelMask for masks other than the natural ones, or plain row copies. Encode builds the bytes
 * in a ByteWriter and patches the file size and pixel offset once they are known; Save and LoadSet
 * wrap these with whole-file writes and reads.
 */
#include "graphics/FormatBMP.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
// The codes as stored in info.compression. Code 6 goes down the same path as 3, and only three
// masks (red, green, blue) are ever read.
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kCompressionAlphaBitFields = 6;

// One colour mask of a bit-field bitmap, widened to 8 bits on extraction.
struct tChannelMask
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit tChannelMask(uint32_t m = 0) : mask(m)
    {
        if (m)
        {
            // shift is the mask's lowest set bit and max is the mask moved down to bit 0. For
            // example, 0x7C00 gives shift 10 and max 0x1F.
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint32_t Extract(uint32_t pixel) const
    {
        // A zero mask gives channel 0, which also keeps the division below away from zero.
        if (!max)
            return 0;
        const uint64_t v = (pixel & mask) >> shift;
        // Scales 0..max to 0..255, rounded to nearest. For example, v 16 of max 31 gives (4080 +
        // 15) / 31 = 132.
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

// An even x fills the high nibble and an odd x the low one, the same layout the 4-bit RLE runs are
// read in.
void SetNibble(uint8_t* row, int x, uint8_t value)
{
    uint8_t& b = row[x >> 1];
    if (x & 1)
        b = static_cast<uint8_t>((b & 0xF0) | (value & 0x0F));
    else
        b = static_cast<uint8_t>((b & 0x0F) | (value << 4));
}

// RLE8 and RLE4 with end-of-line, end-of-bitmap and delta escapes. Writes are
// clipped to the image; every step consumes input, so the loop ends with the data.
void DecodeRle(ByteReader& in, ImageData& image, bool fourBit, bool topDown)
{
    const int width = image.width;
    const int height = image.height;
    int x = 0;
    int y = 0; // counted in file order
    // Bottom-up files store the image's last row first. For example, with height 10, file row 0
    // lands in image row 9.
    auto rowFor = [&](int fileRow) { return image.data + static_cast<size_t>(topDown ? fileRow : height - 1 - fileRow) * image.pitch; };
    auto put = [&](int px, uint8_t value) {
        // Out-of-range positions are dropped instead of written, so runs, deltas and absolute
        // blocks may point past the image without harm.
        if (px < 0 || px >= width || y < 0 || y >= height)
            return;
        uint8_t* row = rowFor(y);
        if (fourBit)
            SetNibble(row, px, value);
        else
            row[px] = value;
    };
    // Stops at the end of the data or once the file row reaches the height, whichever comes first.
    while (!in.AtEnd() && y < height)
    {
        const uint8_t count = in.U8();
        const uint8_t code = in.U8();
        // An encoded run of count pixels. In 4-bit mode it alternates the high and low nibble of
        // code, so count 5 and code 0x12 give 1,2,1,2,1. Pixels past the width are not counted
        // into x.
        if (count)
        {
            for (int i = 0; i < count && x < width; ++i, ++x)
                put(x, fourBit ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
            continue;
        }
        // A zero count starts an escape: 0 ends the line, 1 ends the bitmap, 2 is a delta, and
        // anything else is an absolute block.
        if (code == 0)
        {
            x = 0;
            ++y;
        }
        else if (code == 1)
            break;
        else if (code == 2)
        {
            // Positions stay within one step of the image, however many deltas follow.
            x = std::min(x + in.U8(), width);
            y += in.U8();
        }
        else
        {
            // An absolute block of code pixels whose stored bytes are padded to an even count. For
            // example, a 4-bit block of 5 pixels takes 3 bytes and then skips 1.
            const int bytes = fourBit ? (code + 1) / 2 : code;
            uint8_t pair = 0;
            for (int i = 0; i < code; ++i)
            {
                uint8_t v;
                if (fourBit)
                {
                    // In 4-bit mode a new byte is fetched on each even pixel, and its low nibble
                    // serves the following odd pixel.
                    if ((i & 1) == 0)
                        pair = in.U8();
                    v = (i & 1) ? (pair & 0x0F) : (pair >> 4);
                }
                else
                    v = in.U8();
                // Input is still consumed past the width, so the stream stays aligned with the
                // next escape.
                if (x < width)
                    put(x++, v);
            }
            if (bytes & 1)
                in.Skip(1);
        }
    }
}
} // namespace

// Only the first two bytes are checked for "BM"; a short or unreadable file is not a bitmap.
bool CFormatBMP::IsFileOfType(const std::string& path)
{
    std::vector<uint8_t> head;
    if (!FormatDetail::ReadFileHead(path, 2, head))
        return false;
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

// X1R5G5B5 is accepted and written as a 16-bit bitmap; every other format is refused.
bool CFormatBMP::CanSave(const ImageData* image)
{
    if (!image)
        return false;
    switch (image->format)
    {
    case Palette8:
    case X1R5G5B5:
    case R8G8B8:
    case X8R8G8B8:
    case Palette4:
    case Palette1:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<ImageSet> CFormatBMP::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatBMP::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatBMP::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    tBitmapFileHeader file{};
    in.ReadRecord(file);
    // 0x4D42 is "BM" read as a little-endian 16-bit value.
    if (file.type != 0x4D42)
    {
        LogError("CFormatBMP::Load  not a bitmap file");
        return nullptr;
    }

    // The header size tells where the palette starts: 40 for the plain header,
    // 52 to 124 for the later ones that carry their masks inside, 12 for OS/2.
    tBitmapInfoHeader info{};
    // Remembered so the header can be read again as a whole record and the masks found at a fixed
    // offset from it.
    const size_t infoStart = in.Position();
    const uint32_t headerSize = in.U32();
    bool core = false;
    // The OS/2 core header holds a 16-bit width and height. The height is sign-extended, so a
    // top-down core file still shows up as negative.
    if (headerSize == 12)
    {
        core = true;
        info.size = 12;
        info.width = in.U16();
        info.height = static_cast<int16_t>(in.U16());
        info.planes = in.U16();
        info.bitCount = in.U16();
    }
    else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108 ||
             headerSize == 124)
    {
        // Rewinds over the size field so the 40-byte record is read whole. For the larger headers,
        // the bytes past 40 are reached later by offset.
        in.Seek(infoStart);
        in.ReadRecord(info);
    }
    else
    {
        LogError("CFormatBMP::Load  header size %u not supported", headerSize);
        return nullptr;
    }
    // Short reports that a read ran past the end of the data, for example a header cut off by a
    // truncated file.
    if (in.Short())
    {
        LogError("CFormatBMP::Load  file too short for its header");
        return nullptr;
    }
    if (headerSize == 64 && info.compression > kCompressionRle4)
    {
        LogError("CFormatBMP::Load  OS/2 compression %u not supported", info.compression);
        return nullptr;
    }

    ImageFormat format = FormatNone;
    switch (info.bitCount)
    {
    case 1: format = Palette1; break;
    case 4: format = Palette4; break;
    case 8: format = Palette8; break;
    case 16: format = X1R5G5B5; break;
    case 24: format = R8G8B8; break;
    case 32: format = X8R8G8B8; break;
    default:
        LogError("CFormatBMP::Load  biBitCount %d not supported yet.\n", info.bitCount);
        return nullptr;
    }

    const uint32_t compression = info.compression;
    // Run-length coding is accepted only with its matching depth. RLE8 with 4 bits, for example,
    // falls through to the rejection below.
    const bool rle8 = compression == kCompressionRle8 && info.bitCount == 8;
    const bool rle4 = compression == kCompressionRle4 && info.bitCount == 4;
    const bool bitFields = (compression == kCompressionBitFields || compression == kCompressionAlphaBitFields) &&
                           (info.bitCount == 16 || info.bitCount == 32);
    if (compression != kCompressionNone && !rle8 && !rle4 && !bitFields)
    {
        LogError("CFormatBMP::Load  compression %u with %d bits not supported", compression, info.bitCount);
        return nullptr;
    }

    const int64_t width = info.width;
    const int64_t rawHeight = info.height;
    // A negative height means top-down rows. For example, -100 gives height 100 with topDown set.
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -rawHeight : rawHeight;
    if (!CheckImageSize("CFormatBMP::Load", width, height))
        return nullptr;

    // Masks: inside the later headers, after the plain 40-byte one.
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteStart = infoStart + headerSize;
    if (bitFields)
    {
        // Reading the masks through a separate reader leaves the main reader's position untouched.
        // The masks always sit 40 bytes into the info header, whether inside a larger header or
        // straight after the plain one.
        ByteReader m(data, size);
        m.Seek(infoStart + 40);
        for (uint32_t& mask : masks)
            mask = m.U32();
        // With the plain header the masks sit between header and palette, so the palette moves by
        // 12 bytes, or by 16 when the alpha variant adds a fourth mask.
        if (headerSize == 40)
            paletteStart += compression == kCompressionAlphaBitFields ? 16 : 12;
    }

    // Palette: b, g, r and a spare byte (three bytes in the OS/2 header).
    Palette palette;
    if (info.bitCount <= 8)
    {
        // The palette always gets the full 2^bitCount entries. clrUsed shortens the read only for
        // 8-bit files; for example, clrUsed 16 reads 16 entries and leaves the rest as Create made
        // them.
        const uint32_t full = 1u << info.bitCount;
        uint32_t entries = full;
        if (info.bitCount == 8 && info.clrUsed != 0 && info.clrUsed < full)
            entries = info.clrUsed;
        palette.Create(full);
        in.Seek(paletteStart);
        const int entrySize = core ? 3 : 4;
        // A palette cut short by the end of the data leaves the remaining entries unread instead
        // of failing.
        for (uint32_t i = 0; i < entries && !in.AtEnd(); ++i)
        {
            uint8_t e[4] = {0, 0, 0, 0};
            in.Read(e, entrySize);
            palette.SetColor(i, e[2], e[1], e[0]);
        }
    }
    else
        in.Seek(paletteStart);

    // Pixels start at the file header's offset when it points past the headers and
    // the palette into the file; otherwise they follow the palette at once.
    const size_t afterPalette = in.Position();
    size_t pixelStart = afterPalette;
    // offBits wins only when it lies at or past the palette start and inside the data; otherwise
    // the pixels are taken right after the palette.
    if (file.offBits >= paletteStart && file.offBits < size)
        pixelStart = file.offBits;
    in.Seek(pixelStart < size ? pixelStart : size);

    // Rows are padded to whole 32-bit words. For example, width 3 at 24 bits is 72 bits, giving
    // (72 + 31) / 32 = 3 words, or 12 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * info.bitCount + 31) / 32) * 4;
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
    // Compressed data may legitimately expand far more than raw rows, so run-length files get a
    // larger allowed ratio of pixel bytes to remaining input.
    const uint64_t ratio = (rle8 || rle4) ? 1024 : 64;
    if (!FormatDetail::CheckExpansion("CFormatBMP::Load", pixelBytes, in.Remaining(), ratio))
        return nullptr;

    const uint16_t kRed555 = 0x7C00, kGreen555 = 0x03E0, kBlue555 = 0x001F;
    bool general = false;  // masks other than the natural ones: extract each channel
    bool is565 = false;
    if (bitFields)
    {
        if (info.bitCount == 16)
        {
            // Exactly 0xF800/0x07E0/0x001F is 5-6-5 and can be stored directly. The 5-5-5 masks
            // need no work, and any other 16-bit masks take the per-channel path.
            if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F)
                is565 = true;
            else if (!(masks[0] == kRed555 && masks[1] == kGreen555 && masks[2] == kBlue555))
                general = true;
        }
        else if (!(masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF))
            general = true;
    }

    auto image = std::make_unique<ImageData>();
    // Unusual masks are always unpacked to X8R8G8B8, whatever the file's own depth.
    const ImageFormat target = general ? X8R8G8B8 : (is565 ? R5G6B5 : format);
    if (!image->CreateData(static_cast<int>(width), static_cast<int>(height), target))
        return nullptr;
    if (info.bitCount <= 8)
        image->palette = palette;

    if (rle8 || rle4)
        DecodeRle(in, *image, rle4, topDown);
    else if (general)
    {
        const tChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);
        std::vector<uint8_t> row(static_cast<size_t>(stride));
        // Bit-field files here are 16 or 32 bits, so bytesPer is 2 or 4.
        const int bytesPer = info.bitCount / 8;
        for (int64_t i = 0; i < height; ++i)
        {
            in.Read(row.data(), row.size());
            uint8_t* out = image->Row(static_cast<int>(topDown ? i : height - 1 - i));
            for (int64_t x = 0; x < width; ++x)
            {
                const uint8_t* p = row.data() + x * bytesPer;
                // Pixels are assembled little-endian; a 16-bit pixel leaves the top two bytes
                // zero.
                uint32_t v = p[0] | (p[1] << 8);
                if (bytesPer == 4)
                    v |= (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
                uint8_t* o = out + x * 4;
                o[0] = static_cast<uint8_t>(blue.Extract(v));
                o[1] = static_cast<uint8_t>(green.Extract(v));
                o[2] = static_cast<uint8_t>(red.Extract(v));
                o[3] = 0;
            }
        }
    }
    else
    {
        // Each row copies the image's own line length and skips the rest of the 32-bit padded
        // stride.
        const size_t copy = static_cast<size_t>(image->lineSize);
        const size_t skip = static_cast<size_t>(stride) - copy;
        for (int64_t i = 0; i < height; ++i)
        {
            in.Read(image->Row(static_cast<int>(topDown ? i : height - 1 - i)), copy);
            in.Skip(skip);
        }
    }

    // 5-6-5 bitmaps are held as X1R5G5B5, the green channel narrowed.
    if (is565 && !image->ConvertSelfTo(X1R5G5B5))
        return nullptr;

    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatBMP::Encode(const ImageData* image, std::vector<uint8_t>& out)
{
    if (!CanSave(image) || !image->HasPixels())
        return false;
    // 15-bit images are written with 16 bits per pixel.
    int bits = BitsPerPixel(image->format);
    if (bits == 15)
        bits = 16;
    const uint32_t entries = image->palette.Count();
    const uint32_t stride = ((static_cast<uint32_t>(image->width) * bits + 31) / 32) * 4;
    const uint32_t lineSize = static_cast<uint32_t>(NaturalLineSize(image->format, image->width));

    FormatDetail::ByteWriter w;
    w.U16(0x4D42);
    // The file size at offset 2 is written later, once the whole buffer exists.
    w.U32(0); // file size, set below
    w.U32(0);
    w.U32(0); // pixel offset, set below
    w.U32(40);
    w.U32(static_cast<uint32_t>(image->width));
    // The height is written positive, so readers expect bottom-up rows, which the loop below
    // writes from the last row up.
    w.U32(static_cast<uint32_t>(image->height));
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    // Zero for compression, image size, both resolutions, colours used and colours important: six
    // 4-byte fields.
    w.Zeros(24); // compression 0 and the other fields
    for (uint32_t i = 0; i < entries; ++i)
    {
        // Palette entries hold three bytes each and are written in reverse order with a spare zero
        // byte, matching what the loader reads back.
        const uint8_t* e = image->palette.Entries() + i * 3;
        w.U8(e[2]);
        w.U8(e[1]);
        w.U8(e[0]);
        w.U8(0);
    }
    for (int y = image->height - 1; y >= 0; --y)
    {
        w.Bytes(image->data + static_cast<size_t>(y) * image->pitch, lineSize);
        // Pads each row from its natural length to the 4-byte aligned stride.
        w.Zeros(stride - lineSize);
    }
    w.PatchU32(2, static_cast<uint32_t>(w.Size()));
    // Pixels follow the 14-byte and 40-byte headers and the palette. For example, 256 entries give
    // 54 + 1024 = 1078.
    w.PatchU32(10, 54 + 4 * entries);
    out = std::move(w.bytes);
    return true;
}

bool CFormatBMP::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    if (!Encode(image, bytes))
    {
        // A null image is reported as format 0.
        LogError("CFormatBMP::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatBMP::Save", path, bytes);
}
} // namespace Brellik::Graphic
