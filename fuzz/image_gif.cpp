// Feeds arbitrary bytes to the GIF reader and writes back what it decodes.
#include "graphics/FormatGIF.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatGIF format;
    return ImageReaderFuzz::Run(format, data, size, [](auto& f, auto* image, auto& out) { return f.Encode({image}, {0}, out); });
}
