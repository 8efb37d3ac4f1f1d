// Feeds arbitrary bytes to the TGA reader and writes back what it decodes.
#include "graphics/FormatCommon.h"
#include "graphics/FormatTGA.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Brellik::Graphic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFormatTGA format;
    std::unique_ptr<ImageSet> set = format.LoadFromMemory(data, size);
    if (!set)
        return 0;
    for (const tImageFrame& frame : set->frames)
        for (const tImageLayer& layer : frame.layers)
        {
            std::vector<uint8_t> rgba;
            FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), true, rgba);
        }
    // What was read must write and read back without trouble.
    CFormatTGA& w = format;
    const ImageData* image = set->FirstImage();
    std::vector<uint8_t> out;
    if (image && w.CanSave(image) && w.Encode(image, false, out))
        format.LoadFromMemory(out.data(), out.size());
    return 0;
}
