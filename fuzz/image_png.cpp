// Feeds arbitrary bytes to the PNG reader.
#include "graphics/FormatPNG.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatPNG format;
    return ImageReaderFuzz::Run(format, data, size, nullptr);
}
