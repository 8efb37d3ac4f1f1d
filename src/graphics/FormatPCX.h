// ZSoft PCX (version 5) reader and writer: 8 bits per plane, 1 or 3 planes.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
// The header of a PCX file, as stored (128 bytes).
struct tPcxHeader
{
    uint8_t manufacturer;  // 10
    uint8_t version;       // 5
    uint8_t encoding;      // 1: run-length
    uint8_t bitsPerPlane;  // 1, 2, 4 or 8
    uint16_t xMin;         // the window, edges inclusive
    uint16_t yMin;         // the window, edges inclusive
    uint16_t xMax;         // the window, edges inclusive
    uint16_t yMax;         // the window, edges inclusive
    uint16_t hDpi;         // horizontal resolution (not used)
    uint16_t vDpi;         // vertical resolution (not used)
    uint8_t colorMap[48];  // the 16-colour palette
    uint8_t reserved;      // 0
    uint8_t planes;        // 1, 3 or 4
    uint16_t bytesPerLine; // per plane
    uint16_t paletteInfo;  // 1: colour or monochrome, 2: grey
    uint8_t filler[58];    // 0
};
static_assert(sizeof(tPcxHeader) == 128);
#pragma pack(pop)

// The PCX image file format: reads and writes ZSoft Paintbrush images.
class CFormatPCX : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "PCX Image"; }
    std::string GetFileMask() override { return "*.pcx"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Reads a PCX file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // The PCX file of the image into out; false for a pixel format the format cannot write.
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
