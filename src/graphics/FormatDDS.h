// DirectDraw Surface reader and writer, uncompressed 32-bit A8R8G8B8 surfaces only.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
// The pixel format record inside a DDS header, as stored (32 bytes).
struct tDdsPixelFormat
{
    uint32_t size;       // 32
    uint32_t flags;      // 0x1 alpha pixels, 0x4 FourCC, 0x10 indexed, 0x40 RGB
    uint32_t fourCC;     // compressed formats: four characters ("DXT1"); refused
    uint32_t rgbBitCount; // bits per pixel of uncompressed formats
    uint32_t redMask;     // the bits of red in a pixel
    uint32_t greenMask;   // the bits of green in a pixel
    uint32_t blueMask;    // the bits of blue in a pixel
    uint32_t alphaMask;   // the bits of alpha in a pixel
};
static_assert(sizeof(tDdsPixelFormat) == 32);

// The header of a DDS file after its "DDS " magic, as stored (124 bytes).
struct tDdsHeader
{
    uint32_t size;       // 124
    uint32_t flags;      // which of the following fields are valid
    uint32_t height;     // in pixels
    uint32_t width;      // in pixels
    uint32_t pitchOrLinearSize;  // bytes of one row (uncompressed) or of the top level (compressed)
    uint32_t depth;              // depth of a volume texture (not read)
    uint32_t mipMapCount;        // number of mipmap levels (only the first is read)
    uint32_t reserved1[11];      // 0
    tDdsPixelFormat pixelFormat; // the pixel format
    uint32_t caps[4];            // surface kind bits (not read)
    uint32_t reserved2;          // 0
};
static_assert(sizeof(tDdsHeader) == 124);
#pragma pack(pop)

// The DDS image file format: uncompressed 32-bit A8R8G8B8 surfaces only.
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

    // Reads a DDS file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // The DDS file of an A8R8G8B8 image into out; false for other pixel formats.
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
