// Feeds arbitrary bytes to the JPEG reader.
#include "graphics/FormatJPEG.h"
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brellik::Graphic::CFormatJPG format;
    return ImageReaderFuzz::Run(format, data, size, nullptr);
}
