// Windows bitmap reader and writer (BITMAPFILEHEADER + info header).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
// The file header of a BMP file, as stored (14 bytes, little-endian).
struct tBitmapFileHeader
{
    uint16_t type;     // "BM"
    uint32_t size;     // whole file
    uint16_t reserved1; // 0
    uint16_t reserved2; // 0
    uint32_t offBits;  // offset of the pixels
};
static_assert(sizeof(tBitmapFileHeader) == 14);

// The info header that follows the file header, as stored (40 bytes).
struct tBitmapInfoHeader
{
    uint32_t size;        // 40; larger for the V4/V5 headers, 12 for the OS/2 core header
    int32_t width;        // in pixels
    int32_t height;       // negative: rows run top to bottom
    uint16_t planes;      // 1
    uint16_t bitCount;    // bits per pixel: 1, 4, 8, 16, 24 or 32
    uint32_t compression; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t sizeImage;   // bytes of pixel data; may be 0 for uncompressed files
    int32_t xPelsPerMeter; // horizontal resolution (not used)
    int32_t yPelsPerMeter; // vertical resolution (not used)
    uint32_t clrUsed;      // palette entries used; 0: all for the bit count
    uint32_t clrImportant; // palette entries needed (not used)
};
static_assert(sizeof(tBitmapInfoHeader) == 40);
#pragma pack(pop)

// The BMP image file format: reads and writes Windows bitmaps.
class CFormatBMP : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "BMP Image"; }
    std::string GetFileMask() override { return "*.bmp"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Decodes a whole file held in memory; null (and a message) when it cannot.
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // The file bytes Save would write; false when the image cannot be written.
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
