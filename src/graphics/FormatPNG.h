// PNG reader through libpng (the system writes no PNG files).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>

namespace Brellik::Graphic
{
// The PNG image file format (reading only).
class CFormatPNG : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "PNG Image"; }
    std::string GetFileMask() override { return "*.png"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Reads a PNG file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
};
} // namespace Brellik::Graphic
