// BTN: a bare 8-bit image with a fixed built-in palette.
//   offset 0  u16 width
//   offset 2  u16 height
//   offset 4  width * height palette indices, rows top to bottom, no padding
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>

namespace Brellik::Graphic
{
// The BTN image file format: 8-bit palette images of this engine's own.
class CFormatBTN : public AbstractImageFileFormat
{
public:
    // Recognised by name only: the last three characters are b, t, n in any case.
    bool IsFileOfType(const std::string& path) override;
    bool CanSaveSet(const ImageSet* set) override;
    // Palette8 only.
    bool CanSave(const ImageData* image) override;
    std::string GetName() override;
    std::string GetFileMask() override;
    // A Palette8 image with the built-in palette; a short file leaves the missing
    // pixels 0.
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool SaveSet(const std::string& path, const ImageSet* set) override;
    // Writes the size and the rows; the image's own palette is not stored.
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // The built-in palette: 256 entries of red, green, blue, each 0..63 as stored
    // (a loaded image gets each component * 4).
    static const uint8_t BuiltInPalette[256 * 3];
};
} // namespace Brellik::Graphic
