#include "graphics/FormatDDS.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
constexpr uint32_t kMagic = 0x20534444; // "DDS "
constexpr uint32_t kFlagFourCC = 0x4;
constexpr uint32_t kFlagIndexed = 0x10;
constexpr uint32_t kFlagRgb = 0x40;
} // namespace

bool CFormatDDS::IsFileOfType(const std::string& path)
{
    std::vector<uint8_t> head;
    return FormatDetail::ReadFileHead(path, 4, head) && head.size() == 4 && std::memcmp(head.data(), "DDS ", 4) == 0;
}

bool CFormatDDS::CanSave(const ImageData* image) { return image && image->format == A8R8G8B8; }

std::unique_ptr<ImageSet> CFormatDDS::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatDDS::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatDDS::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    tDdsHeader header{};
    if (in.U32() != kMagic || !in.ReadRecord(header) || header.size != 124)
    {
        LogError("CFormatDDS::Load  not a DDS file");
        return nullptr;
    }
    const tDdsPixelFormat& pf = header.pixelFormat;
    if (pf.flags & kFlagIndexed)
        LogInfo("Indexed to 8\n");
    if (pf.flags & kFlagRgb)
        LogInfo("rgb\n");
    if (!(pf.flags & (kFlagIndexed | kFlagRgb)))
    {
        if (pf.flags & kFlagFourCC)
        {
            const uint32_t c = pf.fourCC;
            LogError("Im Moment nicht unterst\xFCtztes DDS-Format FourCC (%x) = (%c%c%c%c).\n", pf.flags,
                     static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16),
                     static_cast<char>(c >> 24));
        }
        else
            LogError("Im Moment nicht unterst\xFCtztes DDS-Format (%x).\n", pf.flags);
        return nullptr;
    }
    if (!(pf.flags & kFlagRgb) || pf.rgbBitCount != 32 || pf.redMask != 0x00FF0000 || pf.alphaMask != 0xFF000000)
    {
        LogError("Im Moment nicht unterst\xFCtztes DDS-Format.\n");
        return nullptr;
    }
    if (!CheckImageSize("CFormatDDS::Load", header.width, header.height))
        return nullptr;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t stride = header.pitchOrLinearSize >= rowBytes ? header.pitchOrLinearSize : rowBytes;
    if (!FormatDetail::CheckExpansion("CFormatDDS::Load", rowBytes * height, in.Remaining(), 64))
        return nullptr;

    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, height, A8R8G8B8))
        return nullptr;
    for (int y = 0; y < height; ++y)
    {
        in.Read(image->Row(y), rowBytes);
        in.Skip(stride - rowBytes);
    }
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatDDS::Encode(const ImageData* image, std::vector<uint8_t>& out)
{
    if (!CanSave(image) || !image->HasPixels())
        return false;
    tDdsHeader header{};
    header.size = 124;
    header.flags = 0x100F; // caps, height, width, pitch, pixel format
    header.height = static_cast<uint32_t>(image->height);
    header.width = static_cast<uint32_t>(image->width);
    header.pitchOrLinearSize = static_cast<uint32_t>(image->width) * 4;
    header.pixelFormat.size = 32;
    header.pixelFormat.flags = kFlagRgb | 0x1;
    header.pixelFormat.rgbBitCount = 32;
    header.pixelFormat.redMask = 0x00FF0000;
    header.pixelFormat.greenMask = 0x0000FF00;
    header.pixelFormat.blueMask = 0x000000FF;
    header.pixelFormat.alphaMask = 0xFF000000;
    header.caps[0] = 0x1000; // texture
    FormatDetail::ByteWriter w;
    w.U32(kMagic);
    w.Bytes(&header, sizeof(header));
    for (int y = 0; y < image->height; ++y)
        w.Bytes(image->Row(y), static_cast<size_t>(image->width) * 4);
    out = std::move(w.bytes);
    return true;
}

bool CFormatDDS::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    if (!Encode(image, bytes))
    {
        LogError("CFormatDDS::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatDDS::Save", path, bytes);
}
} // namespace Brellik::Graphic
