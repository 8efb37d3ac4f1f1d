// Feeds arbitrary files to the format registry, which picks the reader by the
// file's bytes or name: the first input byte chooses the file's extension, the rest
// is its content.
#include "graphics/FormatCommon.h"
#include "graphics/ImageFormatManager.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace Brellik::Graphic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kExtensions[] = {".bmp", ".btn", ".dds", ".gif", ".igf", ".ico",
                                              ".jpg", ".jpeg", ".pcx", ".png", ".tga", ".bin"};
    if (size < 1)
        return 0;
    const size_t pick = data[0] % (sizeof(kExtensions) / sizeof(kExtensions[0]));
    const std::string path = "/tmp/vantor-fuzz-any-" + std::to_string(getpid()) + kExtensions[pick];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    ImageFormatManager& manager = ImageFormatManager::Instance();
    manager.GetFormatName(path);
    std::unique_ptr<ImageSet> set = manager.LoadSet(path);
    if (set)
        for (const tImageFrame& frame : set->frames)
            for (const tImageLayer& layer : frame.layers)
                if (layer.image)
                {
                    std::vector<uint8_t> rgba;
                    FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), true, rgba);
                }
    std::remove(path.c_str());
    return 0;
}
