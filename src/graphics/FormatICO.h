// Windows icon reader (the first image of the directory, 4, 8 or 24 bits, with
// its AND mask as the layer's mask) and writer (one 8-bit image).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
struct tIconDirectory
{
    uint16_t reserved; // 0
    uint16_t type;     // 1 icon, 2 cursor
    uint16_t count;
};
static_assert(sizeof(tIconDirectory) == 6);

struct tIconDirectoryEntry
{
    uint8_t width;     // 0 means 256
    uint8_t height;
    uint8_t colorCount; // 16 for 4-bit images, 0 for 8 bits and more
    uint8_t reserved;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t bytesInRes;
    uint32_t imageOffset;
};
static_assert(sizeof(tIconDirectoryEntry) == 16);
#pragma pack(pop)

class CFormatIcon : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "Icon Image"; }
    std::string GetFileMask() override { return "*.ico"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
