// Feeds arbitrary bytes to the TGA reader and writes back what it decodes.
#include "graphics/FormatTGA.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatTGA format;
    return ImageReaderFuzz::Run(format, data, size, [](auto& f, auto* image, auto& out) { return f.Encode(image, false, out); });
}
