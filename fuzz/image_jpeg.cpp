// Feeds arbitrary bytes to the JPEG reader.
#include "graphics/FormatCommon.h"
#include "graphics/FormatJPEG.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Brellik::Graphic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFormatJPG format;
    std::unique_ptr<ImageSet> set = format.LoadFromMemory(data, size);
    if (!set)
        return 0;
    for (const tImageFrame& frame : set->frames)
        for (const tImageLayer& layer : frame.layers)
        {
            std::vector<uint8_t> rgba;
            FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), true, rgba);
        }
    return 0;
}
