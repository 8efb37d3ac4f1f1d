// Windows icon reader (the first image of the directory, 4, 8 or 24 bits, with
// its AND mask as the layer's mask) and writer (one 8-bit image).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
// The header of an icon file, as stored (6 bytes).
struct tIconDirectory
{
    uint16_t reserved; // 0
    uint16_t type;     // 1 icon, 2 cursor
    uint16_t count;    // number of images in the file
};
static_assert(sizeof(tIconDirectory) == 6);

// The directory entry of one image of an icon file, as stored (16 bytes).
struct tIconDirectoryEntry
{
    uint8_t width;     // 0 means 256
    uint8_t height;    // 0 means 256
    uint8_t colorCount; // 16 for 4-bit images, 0 for 8 bits and more
    uint8_t reserved;   // 0
    uint16_t planes;    // colour planes: 0 or 1
    uint16_t bitCount;  // bits per pixel
    uint32_t bytesInRes;  // bytes of the image data
    uint32_t imageOffset; // offset of the image data from the start of the file
};
static_assert(sizeof(tIconDirectoryEntry) == 16);
#pragma pack(pop)

// The icon image file format: reads every image of an icon file, writes one.
class CFormatIcon : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "Icon Image"; }
    std::string GetFileMask() override { return "*.ico"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Reads an icon file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // The icon file of one image into out; false for a pixel format the format cannot write.
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
