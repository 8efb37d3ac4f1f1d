// Feeds arbitrary bytes to the IGF reader (through a file, as it reads files), then
// converts and writes back what it built so that a broken image shows up too.
#include "graphics/ContextDescriptor.h"
#include "graphics/FormatIGF.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
std::string TempPath(const char* name)
{
    return "/tmp/fuzz_image_igf_" + std::to_string(getpid()) + name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brellik::Graphic;
    // Headers claiming more than 4 million pixels only exercise the size limit and
    // the zero fill of a large block (the unit tests cover both); skipping them keeps
    // the fuzzer at thousands of runs a second instead of tens.
    if (size >= 10 && int64_t(data[6] | data[7] << 8) * (data[8] | data[9] << 8) > (1 << 22))
        return 0;
    static const std::string input = TempPath(".igf");
    static const std::string output = TempPath("_out.igf");
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CFormatIGF igf;
    igf.IsFileOfType(input);
    std::unique_ptr<ImageSet> set = igf.LoadSet(input);
    if (!set || !set->FirstImage())
        return 0;
    ImageData* image = set->FirstImage();
    // Large images are only loaded: drawing into 64 million pixels per run would
    // leave the fuzzer a few executions a second.
    if (!image->HasPixels() || int64_t(image->width) * image->height > 65536)
        return 0;
    igf.Save(output, image, 0);
    // A second frame makes SaveSet write the animation file.
    set->AddFrame(std::make_unique<ImageData>(*image), nullptr, 40);
    igf.SaveSet(output, set.get());
    ContextDescriptor ctx(*image);
    ctx.AlphaCopyArea(0, 0, ctx.width, ctx.height, 1, 0, 128);
    ctx.ConvertSelfTo(A8R8G8B8, 0, true, 0);
    return 0;
}
