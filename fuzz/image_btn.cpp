// Feeds arbitrary bytes to the BTN reader (through a file, as it reads files), then
// converts, draws and writes what it built so that a broken image shows up too.
#include "graphics/ContextDescriptor.h"
#include "graphics/FormatBTN.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
std::string TempPath(const char* name)
{
    return "/tmp/fuzz_image_btn_" + std::to_string(getpid()) + name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Headers claiming more than 4 million pixels only exercise the size limit and
    // the zero fill of a large block (the unit tests cover both); skipping them keeps
    // the fuzzer at thousands of runs a second instead of tens.
    if (size >= 4 && int64_t(data[0] | data[1] << 8) * (data[2] | data[3] << 8) > (1 << 22))
        return 0;
    static const std::string input = TempPath(".btn");
    static const std::string output = TempPath("_out.btn");
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Brellik::Graphic::CFormatBTN btn;
    std::unique_ptr<Brellik::Graphic::ImageData> image = btn.LoadImage(input);
    // Large images are only loaded: drawing into 64 million pixels per run would
    // leave the fuzzer a few executions a second.
    if (!image || !image->HasPixels() || int64_t(image->width) * image->height > 65536)
        return 0;
    btn.Save(output, image.get(), 0);
    Brellik::Graphic::ContextDescriptor ctx(*image);
    ctx.PutPixel(ctx.width / 2, ctx.height / 2, 0xFCFCFC);
    ctx.CopyArea(-1, -1, ctx.width, ctx.height, 1, 1);
    ctx.ConvertSelfTo(Brellik::Graphic::A8R8G8B8, 0, true, 0xFCFCFC);
    return 0;
}
