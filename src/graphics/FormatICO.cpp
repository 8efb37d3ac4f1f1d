/*
 * Reads and writes Windows icon files through byte buffers: LoadSet reads the whole file and
 * passes it to LoadFromMemory, while Save builds the file in memory with Encode and then writes it
 * out. Loading uses only the first directory entry. It decodes that entry's bitmap header, colour
 * table and bottom-up rows into one image, and turns the AND mask that follows into a grey
 * Palette8 image stored as the frame's mask. Encoding writes exactly one 8-bit image, with a mask
 * built from the image's colour key.
 */
#include "graphics/FormatICO.h"

#include "core/Log.h"
#include "graphics/FormatBMP.h"
#include "graphics/FormatCommon.h"

#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

bool CFormatIcon::IsFileOfType(const std::string& path)
{
    if (!PathEndsWithNoCase(path, "ico"))
        return false;
    std::vector<uint8_t> head;
    // Bytes 2 and 3 are the little-endian type field, so only type 1 passes and cursor files (type
    // 2) are refused.
    return FormatDetail::ReadFileHead(path, 4, head) && head.size() == 4 && head[2] == 1 && head[3] == 0;
}

bool CFormatIcon::CanSave(const ImageData* image) { return image && image->format == Palette8; }

std::unique_ptr<ImageSet> CFormatIcon::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatIcon::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatIcon::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    tIconDirectory dir{};
    tIconDirectoryEntry entry{};
    // The directory read is not checked on its own; a file too short for it also fails the entry
    // read, so both cases reach the same error.
    in.ReadRecord(dir);
    if (!in.ReadRecord(entry) || dir.count == 0)
    {
        LogError("CFormatIcon::Load  no icon in the directory");
        return nullptr;
    }
    if (entry.colorCount != 0 && entry.colorCount != 16)
    {
        LogError("Icon %d unsupported\n", entry.colorCount);
        return nullptr;
    }
    if (!in.Seek(entry.imageOffset))
    {
        LogError("CFormatIcon::Load  image offset %u outside the file", entry.imageOffset);
        return nullptr;
    }
    // The pixel data begins info.size bytes after this point, so headers of any length from 40 to
    // 124 bytes are skipped correctly at the later Seek.
    const size_t headerStart = in.Position();
    tBitmapInfoHeader info{};
    in.ReadRecord(info);
    if (info.size < 40 || info.size > 124 || in.Short())
    {
        LogError("CFormatIcon::Load  image is not a bitmap (header size %u)", info.size);
        return nullptr;
    }
    if (info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24)
    {
        LogError("Header sagt %d bpp\n", info.bitCount);
        return nullptr;
    }
    if (info.compression != 0)
    {
        LogError("CFormatIcon::Load  compressed icon images not supported");
        return nullptr;
    }
    // The stored height covers the colour bitmap and the mask.
    const int64_t width = info.width;
    // A 32x32 icon stores height 64, and halving it gives 32 colour rows.
    const int64_t height = static_cast<int64_t>(info.height) / 2;
    if (!CheckImageSize("CFormatIcon::Load", width, height))
        return nullptr;
    in.Seek(headerStart + info.size);

    auto image = std::make_unique<ImageData>();
    const bool trueColor = info.bitCount == 24;
    // Rows are padded to 4 bytes: width 20 at 4 bits gives (80 + 31) / 32 * 4 = 12 bytes, and its
    // mask row (20 + 31) / 32 * 4 = 4 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * info.bitCount + 31) / 32) * 4;
    const uint64_t maskStride = ((static_cast<uint64_t>(width) + 31) / 32) * 4;
    // Compares the bytes the rows and mask need with the bytes left in the buffer before any pixel
    // memory is allocated.
    if (!FormatDetail::CheckExpansion("CFormatIcon::Load", (stride + maskStride) * height, in.Remaining(), 64))
        return nullptr;
    if (!image->CreateData(static_cast<int>(width), static_cast<int>(height), trueColor ? R8G8B8 : Palette8))
        return nullptr;

    if (!trueColor)
    {
        const uint32_t full = 1u << info.bitCount;
        // A clrUsed of 0, or one not below the full table, means the full table; for example, 8
        // bits with clrUsed 0 reads 256 entries.
        const uint32_t entries = info.clrUsed != 0 && info.clrUsed < full ? info.clrUsed : full;
        for (uint32_t i = 0; i < entries; ++i)
        {
            uint8_t e[4];
            in.Read(e, 4);
            // Stored entries are blue, green, red, reserved, so the order is swapped here.
            image->palette.SetColor(i, e[2], e[1], e[0]);
        }
        if (info.bitCount == 4)
            image->palette.SetColor(255, 255, 255, 255);
    }

    std::vector<uint8_t> row(static_cast<size_t>(stride));
    for (int64_t i = 0; i < height; ++i)
    {
        in.Read(row.data(), row.size());
        // Bitmap rows run bottom-up, so file row i lands in image row height - 1 - i.
        uint8_t* out = image->Row(static_cast<int>(height - 1 - i));
        if (info.bitCount == 4)
            for (int64_t x = 0; x < width; ++x)
                out[x] = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        else
            std::memcpy(out, row.data(), static_cast<size_t>(image->lineSize));
    }

    // AND mask: a set bit is transparent.
    auto mask = std::make_unique<ImageData>();
    if (!mask->CreateData(static_cast<int>(width), static_cast<int>(height), Palette8))
        return nullptr;
    // A grey ramp makes index 0 black (transparent) and 255 white (opaque).
    for (uint32_t i = 0; i < 256; ++i)
        mask->palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    std::vector<uint8_t> maskRow(static_cast<size_t>(maskStride));
    for (int64_t i = 0; i < height; ++i)
    {
        in.Read(maskRow.data(), maskRow.size());
        uint8_t* out = mask->Row(static_cast<int>(height - 1 - i));
        for (int64_t x = 0; x < width; ++x)
            out[x] = (maskRow[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
    }

    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image), std::move(mask));
    return set;
}

bool CFormatIcon::Encode(const ImageData* image, std::vector<uint8_t>& out)
{
    // The entry stores each dimension in one byte, so 256 is the largest size it can hold.
    if (!CanSave(image) || !image->HasPixels() || image->width > 256 || image->height > 256)
        return false;
    const uint32_t width = static_cast<uint32_t>(image->width);
    const uint32_t height = static_cast<uint32_t>(image->height);
    const uint32_t stride = (width + 3) & ~3u;
    const uint32_t maskStride = ((width + 31) / 32) * 4;
    // The 40-byte header, plus 1024 bytes for 256 four-byte colours, plus the padded rows and mask
    // rows.
    const uint32_t imageBytes = 40 + 1024 + (stride + maskStride) * height;

    FormatDetail::ByteWriter w;
    w.U16(0);
    w.U16(1);
    w.U16(1);
    w.U8(static_cast<uint8_t>(width & 0xFF)); // 256 is stored as 0
    w.U8(static_cast<uint8_t>(height & 0xFF));
    w.U8(0);
    w.U8(0);
    w.U16(1);
    w.U16(8);
    w.U32(imageBytes);
    // The image data starts after the 6-byte directory and the 16-byte entry.
    w.U32(22);
    w.U32(40);
    w.U32(width);
    // The height is doubled to cover the mask, matching the halving on load.
    w.U32(height * 2);
    w.U16(1);
    w.U16(8);
    w.U32(0);
    w.U32((stride + maskStride) * height);
    // Fills the last four 32-bit header fields after the image size, completing the 40 bytes.
    w.Zeros(16);
    for (uint32_t i = 0; i < 256; ++i)
    {
        const uint32_t c = image->palette.ColorAt(i);
        w.U8(static_cast<uint8_t>(c));
        w.U8(static_cast<uint8_t>(c >> 8));
        w.U8(static_cast<uint8_t>(c >> 16));
        w.U8(0);
    }
    // Written bottom-up, as the loader reads them.
    for (int y = image->height - 1; y >= 0; --y)
    {
        w.Bytes(image->Row(y), width);
        w.Zeros(stride - width);
    }
    // The AND mask marks the colour key transparent when the image carries one.
    const uint8_t key = static_cast<uint8_t>(image->colorKey);
    for (int y = image->height - 1; y >= 0; --y)
    {
        std::vector<uint8_t> bits(maskStride, 0);
        // Without transparency every mask bit stays 0, so every pixel is opaque.
        if (image->transparent)
        {
            const uint8_t* row = image->Row(y);
            for (uint32_t x = 0; x < width; ++x)
                if (row[x] == key)
                    bits[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
        w.Bytes(bits.data(), bits.size());
    }
    // out is replaced only when encoding succeeds.
    out = std::move(w.bytes);
    return true;
}

bool CFormatIcon::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    if (!Encode(image, bytes))
    {
        // Every Encode refusal logs this message; a null image is reported as format 0.
        LogError("CFormatIcon::Save only Palette8 images up to 256x256 can be written (format %d)",
                 image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatIcon::Save", path, bytes);
}
} // namespace Brellik::Graphic
