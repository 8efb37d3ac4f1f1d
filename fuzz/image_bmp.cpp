// Feeds arbitrary bytes to the BMP reader and writes back what it decodes.
#include "graphics/FormatBMP.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatBMP format;
    return ImageReaderFuzz::Run(format, data, size, [](auto& f, auto* image, auto& out) { return f.Encode(image, out); });
}
