/*
 * Reads and writes PCX images of 8 bits per plane, with one plane for paletted images and three
 * for colour. LoadFromMemory checks the header and decodes the run-length stream row by row. It
 * turns the red, green and blue planes into blue-green-red pixels and takes the 256-colour palette
 * from the end of the file. Encode writes the header, then each row's planes through EncodeRun,
 * then the palette behind the marker byte 12 when the image has one; Save writes those bytes to
 * the file.
 */
#include "graphics/FormatPCX.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
// Run-length encoding of one plane of a row: runs of at most 63; single bytes
// above 191 are written as runs of one.
void EncodeRun(FormatDetail::ByteWriter& w, const uint8_t* src, size_t count, size_t step)
{
    size_t i = 0;
    while (i < count)
    {
        const uint8_t v = src[i * step];
        size_t run = 1;
        // A run stops at 63, the most its six count bits can hold, so 70 equal bytes become a run
        // of 63 and then a run of 7.
        while (i + run < count && run < 63 && src[(i + run) * step] == v)
            ++run;
        // A lone byte of 192 or more still needs a count byte, or the reader would take it for
        // one; 200 alone is written as 0xC1 followed by 200.
        if (run > 1 || v > 191)
            w.U8(static_cast<uint8_t>(0xC0 | run));
        w.U8(v);
        i += run;
    }
}
} // namespace

bool CFormatPCX::IsFileOfType(const std::string& path)
{
    std::vector<uint8_t> head;
    // Only the first byte is checked, against the manufacturer value 10 that the loader demands.
    return FormatDetail::ReadFileHead(path, 1, head) && head.size() == 1 && head[0] == 10;
}

bool CFormatPCX::CanSave(const ImageData* image)
{
    return image && (image->format == Palette8 || image->format == R8G8B8);
}

std::unique_ptr<ImageSet> CFormatPCX::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatPCX::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatPCX::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    tPcxHeader header{};
    if (!in.ReadRecord(header) || header.manufacturer != 10 || header.bitsPerPlane != 8)
    {
        LogError("CFormatPCX::Load  not an 8-bit PCX file");
        return nullptr;
    }
    if (header.planes != 1 && header.planes != 3)
    {
        LogError("CFormatPCX::Load  %d planes not supported", header.planes);
        return nullptr;
    }
    // Window edges are inclusive, so xMin 0 and xMax 319 give 320; the 64-bit arithmetic keeps a
    // reversed window negative instead of letting it wrap.
    const int64_t width = static_cast<int64_t>(header.xMax) - header.xMin + 1;
    const int64_t height = static_cast<int64_t>(header.yMax) - header.yMin + 1;
    if (!CheckImageSize("CFormatPCX::Load", width, height))
        return nullptr;
    // The plane copies below read width bytes from each plane line, so each line must be at least
    // that long.
    if (header.bytesPerLine < width)
    {
        LogError("CFormatPCX::Load  %d bytes per line for a width of %lld", header.bytesPerLine,
                 static_cast<long long>(width));
        return nullptr;
    }
    const size_t planes = header.planes;
    const size_t lineBytes = static_cast<size_t>(header.bytesPerLine) * planes;
    // A two-byte run gives at most 63 bytes, so the decoded size is checked against the input that
    // is left before anything is allocated.
    if (!FormatDetail::CheckExpansion("CFormatPCX::Load", lineBytes * height, in.Remaining(), 64))
        return nullptr;

    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(static_cast<int>(width), static_cast<int>(height), planes == 3 ? R8G8B8 : Palette8))
        return nullptr;

    // The run-length stream is decoded as one: a run that spills over the end of a
    // scanline carries into the next.
    std::vector<uint8_t> line(lineBytes);
    uint8_t runValue = 0;
    // These are kept outside the row loop so that a run carries across scanlines.
    size_t runLeft = 0;
    for (int64_t y = 0; y < height; ++y)
    {
        size_t filled = 0;
        while (filled < lineBytes)
        {
            if (runLeft)
            {
                const size_t n = runLeft < lineBytes - filled ? runLeft : lineBytes - filled;
                std::memset(line.data() + filled, runValue, n);
                filled += n;
                runLeft -= n;
                continue;
            }
            // Input that ends early leaves the rest of this row zero, and every later row ends the
            // same way.
            if (in.AtEnd())
            {
                std::memset(line.data() + filled, 0, lineBytes - filled);
                filled = lineBytes;
                break;
            }
            const uint8_t b = in.U8();
            // A byte with its top two bits set is a count: 0xC5 repeats the next byte five times,
            // and 0xC0 gives an empty run.
            if (b > 191)
            {
                runLeft = b & 0x3F;
                runValue = in.U8();
            }
            else
                line[filled++] = b;
        }
        uint8_t* out = image->Row(static_cast<int>(y));
        if (planes == 1)
            std::memcpy(out, line.data(), static_cast<size_t>(width));
        else
        {
            // The planes lie one after another in the line, bytesPerLine apart, red first; each
            // pixel is stored blue, green, red.
            const uint8_t* r = line.data();
            const uint8_t* g = r + header.bytesPerLine;
            const uint8_t* b = g + header.bytesPerLine;
            for (int64_t x = 0; x < width; ++x)
            {
                out[x * 3] = b[x];
                out[x * 3 + 1] = g[x];
                out[x * 3 + 2] = r[x];
            }
        }
    }

    // 8-bit images keep 256 colours in the last 769 bytes, behind the byte 12.
    if (planes == 1 && size >= 769 + sizeof(tPcxHeader) && data[size - 769] == 12)
    {
        const uint8_t* p = data + size - 768;
        for (uint32_t i = 0; i < 256; ++i)
            image->palette.SetColor(i, p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
    }

    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatPCX::Encode(const ImageData* image, std::vector<uint8_t>& out)
{
    if (!CanSave(image) || !image->HasPixels() || image->width > 0xFFFF || image->height > 0xFFFF)
        return false;
    const bool rgb = image->format == R8G8B8;
    FormatDetail::ByteWriter w;
    // The 128-byte header holds manufacturer 10, version 5, run-length encoding, 8 bits per plane
    // and a window from 0,0 to width-1,height-1. It continues with 72 dpi, an empty 16-colour map,
    // the reserved byte, the plane count, bytes per line equal to width, palette info 1 and the
    // filler.
    w.U8(10);
    w.U8(5);
    w.U8(1);
    w.U8(8);
    w.U16(0);
    w.U16(0);
    w.U16(static_cast<uint16_t>(image->width - 1));
    w.U16(static_cast<uint16_t>(image->height - 1));
    w.U16(72);
    w.U16(72);
    w.Zeros(48);
    w.U8(0);
    w.U8(rgb ? 3 : 1);
    w.U16(static_cast<uint16_t>(image->width));
    w.U16(1);
    w.Zeros(58);
    const size_t width = static_cast<size_t>(image->width);
    for (int y = 0; y < image->height; ++y)
    {
        const uint8_t* row = image->Row(y);
        if (rgb)
        {
            // Offset 2 with a step of 3 picks red from blue-green-red rows.
            EncodeRun(w, row + 2, width, 3); // red
            EncodeRun(w, row + 1, width, 3); // green
            EncodeRun(w, row, width, 3);     // blue
        }
        else
            EncodeRun(w, row, width, 1);
    }
    if (!image->palette.Empty())
    {
        w.U8(12);
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Each colour is written red, green, blue from bits 16, 8 and 0, the order in which
            // the loader reads it back.
            const uint32_t c = image->palette.ColorAt(i);
            w.U8(static_cast<uint8_t>(c >> 16));
            w.U8(static_cast<uint8_t>(c >> 8));
            w.U8(static_cast<uint8_t>(c));
        }
    }
    out = std::move(w.bytes);
    return true;
}

bool CFormatPCX::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    if (!Encode(image, bytes))
    {
        LogError("CFormatPCX::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatPCX::Save", path, bytes);
}
} // namespace Brellik::Graphic
