// DirectDraw Surface reader and writer, uncompressed 32-bit A8R8G8B8 surfaces only.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
struct tDdsPixelFormat
{
    uint32_t size;       // 32
    uint32_t flags;      // 0x1 alpha pixels, 0x4 FourCC, 0x10 indexed, 0x40 RGB
    uint32_t fourCC;
    uint32_t rgbBitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};
static_assert(sizeof(tDdsPixelFormat) == 32);

struct tDdsHeader
{
    uint32_t size;       // 124
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t pitchOrLinearSize;
    uint32_t depth;
    uint32_t mipMapCount;
    uint32_t reserved1[11];
    tDdsPixelFormat pixelFormat;
    uint32_t caps[4];
    uint32_t reserved2;
};
static_assert(sizeof(tDdsHeader) == 124);
#pragma pack(pop)

class CFormatDDS : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    // Only A8R8G8B8 images: the one variant the reader takes back.
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "DDS Image"; }
    std::string GetFileMask() override { return "*.dds"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
