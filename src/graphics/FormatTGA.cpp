/*
 * Reads and writes TGA images. LoadFromMemory checks the header, maps the image type and pixel
 * depth to a pixel format and takes the colour map for 8-bit images. It then decodes raw or
 * run-length pixels through ReadPixels and flips rows and columns into top-down, left-to-right
 * order. Encode, behind Save, writes an uncompressed file bottom row first, colour-mapped for a
 * Palette8 image with a palette and true colour otherwise. It can turn a 24-bit image into a
 * 32-bit one first.
 */
#include "graphics/FormatTGA.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
// Spreads 5 bits over 0 to 255: 31 gives 255, and 16 gives 4080/31, that is 131.
uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v & 31) * 255 / 31); }

// Reads width × height pixels of pixelBytes each in file order into out,
// raw or run-length encoded; missing bytes stay zero.
void ReadPixels(ByteReader& in, uint8_t* out, size_t pixelCount, int pixelBytes, bool rle)
{
    const size_t total = pixelCount * pixelBytes;
    if (!rle)
    {
        in.Read(out, total);
        return;
    }
    size_t done = 0;
    uint8_t pixel[4];
    while (done < pixelCount && !in.AtEnd())
    {
        // Bit 7 marks a run packet and the low seven bits hold the count less one, so 0x83 is a
        // run of 4 and 0x05 a raw packet of 6; the count is cut to the pixels still wanted.
        const uint8_t packet = in.U8();
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, pixelCount - done);
        uint8_t* dst = out + done * pixelBytes;
        if (packet & 0x80)
        {
            // A run packet carries one pixel, which is repeated count times.
            in.Read(pixel, pixelBytes);
            if (pixelBytes == 1)
                std::memset(dst, pixel[0], count);
            else
                for (size_t i = 0; i < count; ++i)
                    std::memcpy(dst + i * pixelBytes, pixel, pixelBytes);
        }
        else
        {
            in.Read(dst, count * pixelBytes);
            // A raw packet cut by the end of the image: its surplus pixels are dropped.
            in.Skip(((packet & 0x7F) + 1 - count) * pixelBytes);
        }
        done += count;
    }
}
} // namespace

bool CFormatTGA::IsFileOfType(const std::string& path)
{
    std::vector<uint8_t> tail;
    // If the 16 footer bytes from offset 8 match the TGA signature, the file is taken as TGA;
    // otherwise the extension decides.
    if (FormatDetail::ReadFileTail(path, sizeof(tTgaFooter), tail) && tail.size() == sizeof(tTgaFooter) &&
        std::memcmp(tail.data() + 8, "TRUEVISION-XFILE", 16) == 0)
        return true;
    return PathEndsWithNoCase(path, "tga");
}

bool CFormatTGA::CanSave(const ImageData* image)
{
    if (!image)
        return false;
    switch (image->format)
    {
    case Palette8:
    case X1R5G5B5:
    case R8G8B8:
    case X8R8G8B8:
    case A8R8G8B8:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<ImageSet> CFormatTGA::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatTGA::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatTGA::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    tTgaHeader header{};
    if (!in.ReadRecord(header))
    {
        LogError("CFormatTGA::Load  file too short for its header");
        return nullptr;
    }
    const uint8_t type = header.imageType;
    // Types 9 to 11 are the run-length forms of types 1 to 3: colour-mapped, true colour and grey.
    const bool rle = type >= 9 && type <= 11;
    const uint8_t baseType = rle ? type - 8 : type;
    if (baseType < 1 || baseType > 3)
    {
        LogError("CFormatTGA::Load  image type %d not supported", type);
        return nullptr;
    }
    const bool grey = baseType == 3;
    ImageFormat format = FormatNone;
    switch (header.pixelDepth)
    {
    case 8: format = Palette8; break;
    case 15:
    // 15- and 16-bit colour stays X1R5G5B5, while 16-bit grey holds grey and alpha and is spread
    // to A8R8G8B8 below.
    case 16: format = grey ? A8R8G8B8 : X1R5G5B5; break; // grey 16-bit is grey and alpha
    case 24: format = R8G8B8; break;
    case 32: format = A8R8G8B8; break;
    default:
        LogError("CFormatTGA::Load  pixel depth %d not supported", header.pixelDepth);
        return nullptr;
    }
    if (baseType == 1 && header.pixelDepth != 8)
    {
        LogError("CFormatTGA::Load  colour-mapped depth %d not supported", header.pixelDepth);
        return nullptr;
    }
    if (!CheckImageSize("CFormatTGA::Load", header.width, header.height))
        return nullptr;

    in.Skip(header.idLength);

    // The colour map: used by 8-bit images, skipped by the others.
    Palette palette;
    palette.Create(256);
    bool haveMap = false;
    if (header.colorMapType == 1)
    {
        const int entrySize = header.colorMapEntrySize;
        // Entry sizes round up to whole bytes: 15 and 16 bits take 2, 24 bits take 3 and 32 bits
        // take 4.
        const int entryBytes = (entrySize + 7) / 8;
        // The map is used only by Palette8 images with these entry sizes; otherwise all its bytes
        // are skipped to reach the pixels.
        const bool usable = format == Palette8 && (entrySize == 15 || entrySize == 16 || entrySize == 24 || entrySize == 32);
        for (uint32_t i = 0; i < header.colorMapLength; ++i)
        {
            uint8_t e[4] = {0, 0, 0, 0};
            if (!usable || in.AtEnd())
            {
                in.Skip(static_cast<size_t>(header.colorMapLength - i) * entryBytes);
                break;
            }
            in.Read(e, entryBytes);
            const uint32_t index = header.colorMapFirst + i;
            // Entries past index 255 are read but dropped.
            if (index >= 256)
                continue;
            if (entryBytes == 2)
            {
                // Two-byte entries are little-endian, with red in bits 10 to 14, green in 5 to 9
                // and blue in 0 to 4; wider entries hold blue, green, red.
                const uint32_t v = e[0] | (e[1] << 8);
                palette.SetColor(index, Widen5(v >> 10), Widen5(v >> 5), Widen5(v));
            }
            else
                palette.SetColor(index, e[2], e[1], e[0]);
        }
        haveMap = usable;
    }
    // Grey 8-bit images and colour-mapped files without a usable map get an identity grey palette.
    if (format == Palette8 && !haveMap)
        for (uint32_t i = 0; i < 256; ++i)
            palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));

    const int width = header.width;
    const int height = header.height;
    const int pixelBytes = (header.pixelDepth + 7) / 8;
    const size_t pixelCount = static_cast<size_t>(width) * height;
    // A run packet of 1 + pixelBytes bytes can stand for 128 pixels, so run-length data may expand
    // further than raw data before the check refuses it.
    if (!FormatDetail::CheckExpansion("CFormatTGA::Load", pixelCount * pixelBytes, in.Remaining(), rle ? 256 : 64))
        return nullptr;

    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, height, format))
        return nullptr;
    if (format == Palette8)
        image->palette = palette;

    if (format == A8R8G8B8 && pixelBytes == 2)
    {
        // Grey and alpha, a byte each: widened to four bytes in place from the end.
        std::vector<uint8_t> packed(pixelCount * 2);
        // The data is read into a separate buffer; each grey and alpha pair then becomes a pixel
        // with blue, green and red all grey and the alpha byte last.
        ReadPixels(in, packed.data(), pixelCount, 2, rle);
        for (size_t i = 0; i < pixelCount; ++i)
        {
            uint8_t* o = image->data + i * 4;
            o[0] = o[1] = o[2] = packed[i * 2];
            o[3] = packed[i * 2 + 1];
        }
    }
    else
        ReadPixels(in, image->data, pixelCount, pixelBytes, rle);

    // Files store rows bottom to top unless descriptor bit 5 is set, and columns
    // right to left when bit 4 is set.
    const size_t rowBytes = static_cast<size_t>(image->pitch);
    if (!(header.descriptor & 0x20))
    {
        std::vector<uint8_t> swap(rowBytes);
        // Each row in the top half swaps with its mirror row; the middle row of an odd height
        // stays put.
        for (int y = 0; y < height / 2; ++y)
        {
            uint8_t* a = image->Row(y);
            uint8_t* b = image->Row(height - 1 - y);
            std::memcpy(swap.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, swap.data(), rowBytes);
        }
    }
    if (header.descriptor & 0x10)
    {
        // Whole pixels of bpp bytes are swapped, so the byte order within each pixel is kept.
        const int bpp = BytesPerPixel(format);
        uint8_t tmp[4];
        for (int y = 0; y < height; ++y)
        {
            uint8_t* row = image->Row(y);
            for (int x = 0; x < width / 2; ++x)
            {
                uint8_t* a = row + x * bpp;
                uint8_t* b = row + (width - 1 - x) * bpp;
                std::memcpy(tmp, a, bpp);
                std::memcpy(a, b, bpp);
                std::memcpy(b, tmp, bpp);
            }
        }
    }

    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatTGA::Encode(const ImageData* source, bool widen24, std::vector<uint8_t>& out)
{
    if (!CanSave(source) || !source->HasPixels() || source->width > 0xFFFF || source->height > 0xFFFF)
        return false;
    const ImageData* image = source;
    std::unique_ptr<ImageData> widened;
    // The conversion works on a copy, so the caller's image is left as it was.
    if (widen24 && source->format == R8G8B8)
    {
        widened = std::make_unique<ImageData>(*source);
        if (!widened->ConvertSelfTo(X8R8G8B8))
            return false;
        image = widened.get();
    }
    const bool mapped = image->format == Palette8 && !image->palette.Empty();
    // X1R5G5B5 is written with a depth of 16.
    const int depth = image->format == X1R5G5B5 ? 16 : BitsPerPixel(image->format);

    FormatDetail::ByteWriter w;
    // The 18-byte header holds no ID, the map type, image type 1 or 2, and a 256-entry 24-bit map
    // when mapped. It then gives origin 0,0, width, height, depth and descriptor 0, which means
    // bottom row first and columns left to right.
    w.U8(0);
    w.U8(mapped ? 1 : 0);
    w.U8(mapped ? 1 : 2);
    w.U16(0);
    w.U16(mapped ? 256 : 0);
    w.U8(mapped ? 24 : 0);
    w.U16(0);
    w.U16(0);
    w.U16(static_cast<uint16_t>(image->width));
    w.U16(static_cast<uint16_t>(image->height));
    w.U8(static_cast<uint8_t>(depth));
    w.U8(0);
    if (mapped)
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Map entries are written blue, green, red from bits 0, 8 and 16, the order in which
            // the loader reads them back.
            const uint32_t c = image->palette.ColorAt(i);
            w.U8(static_cast<uint8_t>(c));
            w.U8(static_cast<uint8_t>(c >> 8));
            w.U8(static_cast<uint8_t>(c >> 16));
        }
    const size_t lineSize = static_cast<size_t>(image->lineSize);
    // Descriptor 0 puts the bottom row first, so rows are written from the last one up, lineSize
    // bytes each.
    for (int y = image->height - 1; y >= 0; --y)
    {
        // at marks where this row starts in the output, so the alpha bytes set below belong to
        // this row.
        const size_t at = w.Size();
        w.Bytes(image->Row(y), lineSize);
        // The spare byte of X8R8G8B8 is stored as opaque alpha, since TGA readers take it as alpha.
        if (image->format == X8R8G8B8)
            for (size_t x = 3; x < lineSize; x += 4)
                w.bytes[at + x] = 0xFF;
    }
    out = std::move(w.bytes);
    return true;
}

bool CFormatTGA::Save(const std::string& path, const ImageData* image, int reserved)
{
    std::vector<uint8_t> bytes;
    // Any non-zero reserved value asks for 24-bit images to be written as 32-bit.
    if (!Encode(image, reserved != 0, bytes))
    {
        LogError("CFormatTGA::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatTGA::Save", path, bytes);
}
} // namespace Brellik::Graphic
