// Truevision TGA reader and writer.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
// The header of a TGA file, as stored (18 bytes).
struct tTgaHeader
{
    uint8_t idLength;      // bytes of the image ID field after the header
    uint8_t colorMapType;  // 1: a colour map follows the ID field
    uint8_t imageType;     // 1, 2, 3 raw; 9, 10, 11 run-length encoded
    uint16_t colorMapFirst;    // first colour map index used
    uint16_t colorMapLength;   // number of colour map entries
    uint8_t colorMapEntrySize; // bits: 15, 16, 24 or 32
    uint16_t xOrigin;          // position of the image on screen (not used)
    uint16_t yOrigin;          // position of the image on screen (not used)
    uint16_t width;            // in pixels
    uint16_t height;           // in pixels
    uint8_t pixelDepth;        // bits per pixel: 8, 15, 16, 24 or 32
    uint8_t descriptor;    // bit 5: rows top to bottom; bit 4: columns right to left
};
static_assert(sizeof(tTgaHeader) == 18);

// The footer of a TGA 2.0 file, as stored (26 bytes at the end).
struct tTgaFooter
{
    uint32_t extensionOffset; // offset of the extension area, 0 without one
    uint32_t developerOffset; // offset of the developer directory, 0 without one
    char signature[18];    // "TRUEVISION-XFILE." and a zero byte
};
static_assert(sizeof(tTgaFooter) == 26);
#pragma pack(pop)

// The TGA image file format: reads and writes Truevision Targa images.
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

    // Reads a TGA file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // The TGA file of the image into out (widen24: 24-bit pixels written as 32-bit);
    // false for a pixel format the format cannot write.
    bool Encode(const ImageData* image, bool widen24, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
