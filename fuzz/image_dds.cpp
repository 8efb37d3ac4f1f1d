// Feeds arbitrary bytes to the DDS reader and writes back what it decodes.
#include "graphics/FormatDDS.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatDDS format;
    return ImageReaderFuzz::Run(format, data, size, [](auto& f, auto* image, auto& out) { return f.Encode(image, out); });
}
