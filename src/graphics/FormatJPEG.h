// JPEG reader through libjpeg (the system writes no JPEG files).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>

namespace Brellik::Graphic
{
// The JPEG image file format (reading only).
class CFormatJPG : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    // Format 5; Save still writes nothing and reports false.
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "JPEG Image"; }
    std::string GetFileMask() override { return "*.jpg;*.jpeg"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Reads a JPEG file held in memory; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
};
} // namespace Brellik::Graphic
