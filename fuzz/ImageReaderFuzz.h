// Shared body of the per-format image reader fuzz targets: decode arbitrary bytes,
// expand every layer to RGBA, and write the first image back and read it again.
#pragma once

#include "graphics/FormatCommon.h"

#include <type_traits>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ImageReaderFuzz
{
using namespace Brellik::Graphic;

// encode(format, image, out) writes one image through the format's own writer;
// pass nullptr for read-only formats.
template <class Format, class Encode>
int Run(Format& format, const uint8_t* data, size_t size, Encode encode)
{
    std::unique_ptr<ImageSet> set = format.LoadFromMemory(data, size);
    if (!set)
        return 0;
    for (const tImageFrame& frame : set->frames)
        for (const tImageLayer& layer : frame.layers)
        {
            std::vector<uint8_t> rgba;
            FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), true, rgba);
        }
    if constexpr (!std::is_same_v<Encode, std::nullptr_t>)
    {
        // What was read must write and read back without trouble.
        const ImageData* image = set->FirstImage();
        std::vector<uint8_t> out;
        if (image && format.CanSave(image) && encode(format, image, out))
            format.LoadFromMemory(out.data(), out.size());
    }
    return 0;
}
} // namespace ImageReaderFuzz
