// ZSoft PCX (version 5) reader and writer: 8 bits per plane, 1 or 3 planes.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
#pragma pack(push, 1)
struct tPcxHeader
{
    uint8_t manufacturer;  // 10
    uint8_t version;       // 5
    uint8_t encoding;      // 1: run-length
    uint8_t bitsPerPlane;
    uint16_t xMin, yMin, xMax, yMax; // the window, edges inclusive
    uint16_t hDpi, vDpi;
    uint8_t colorMap[48];
    uint8_t reserved;
    uint8_t planes;
    uint16_t bytesPerLine; // per plane
    uint16_t paletteInfo;
    uint8_t filler[58];
};
static_assert(sizeof(tPcxHeader) == 128);
#pragma pack(pop)

class CFormatPCX : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "PCX Image"; }
    std::string GetFileMask() override { return "*.pcx"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    bool Encode(const ImageData* image, std::vector<uint8_t>& out);
};
} // namespace Brellik::Graphic
