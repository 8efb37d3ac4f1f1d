// Truevision TGA reader and writer.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
struct tTgaHeader
{
    uint8_t idLength;
    uint8_t colorMapType;  // 1: a colour map follows the ID field
    uint8_t imageType;     // 1, 2, 3 raw; 9, 10, 11 run-length encoded
    uint16_t colorMapFirst;
    uint16_t colorMapLength;
    uint8_t colorMapEntrySize; // bits: 15, 16, 24 or 32
    uint16_t xOrigin;
    uint16_t yOrigin;
    uint16_t width;
    uint16_t height;
    uint8_t pixelDepth;
    uint8_t descriptor;    // bit 5: rows top to bottom; bit 4: columns right to left
};
static_assert(sizeof(tTgaHeader) == 18);

struct tTgaFooter
{
    uint32_t extensionOffset;
    uint32_t developerOffset;
    char signature[18];    // "TRUEVISION-XFILE." and a zero byte
};
static_assert(sizeof(tTgaFooter) == 26);
#pragma pack(pop)

class CFormatTGA : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "TGA Image"; }
    std::string GetFileMask() override { return "*.tga"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    // reserved != 0: a 24-bit image is written as 32-bit.
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    bool Encode(const ImageData* image, bool widen24, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
