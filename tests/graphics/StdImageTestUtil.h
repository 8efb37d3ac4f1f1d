// Helpers of the standard image format tests: reference PNG decoding through the
// system libpng (independent of our reader), RGBA comparison, temporary files.
#pragma once

#include "graphics/FormatCommon.h"
#include "graphics/ImageSet.h"

#include <png.h>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace StdImageTest
{
// Reads a PNG as 8-bit RGBA with libpng's simplified interface. The engine library
// already brings libpng into the process; the test program does not link it, so
// the three functions are looked up there. On Windows a DLL's functions are not
// visible that way, and the test program links libpng itself.
inline bool ReadReferencePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    using BeginFn = decltype(&png_image_begin_read_from_file);
    using FinishFn = decltype(&png_image_finish_read);
    using FreeFn = decltype(&png_image_free);
#ifdef _WIN32
    static BeginFn begin = &png_image_begin_read_from_file;
    static FinishFn finish = &png_image_finish_read;
    static FreeFn release = &png_image_free;
#else
    static auto begin = reinterpret_cast<BeginFn>(dlsym(RTLD_DEFAULT, "png_image_begin_read_from_file"));
    static auto finish = reinterpret_cast<FinishFn>(dlsym(RTLD_DEFAULT, "png_image_finish_read"));
    static auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "png_image_free"));
#endif
    if (!begin || !finish || !release)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!begin(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!finish(&image, nullptr, rgba.data(), 0, nullptr))
    {
        release(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A private temporary folder, removed with its files at the end.
class TempDir
{
public:
    TempDir()
    {
        char name[] = "/tmp/vantor-imgtest-XXXXXX";
        const char* made = mkdtemp(name);
        path = made ? made : "/tmp";
    }
    ~TempDir()
    {
        for (const std::string& f : files)
            std::remove(f.c_str());
        rmdir(path.c_str());
    }
    std::string File(const std::string& name)
    {
        files.push_back(path + "/" + name);
        return files.back();
    }

    std::string path;

private:
    std::vector<std::string> files;
};

// RGBA of a layer as the engine means it (mask or A8R8G8B8 alpha; the GIF key as
// alpha 0 when useKey).
inline std::vector<uint8_t> LayerRGBA(const Brellik::Graphic::tImageLayer& layer, bool useKey = false)
{
    std::vector<uint8_t> rgba;
    Brellik::Graphic::FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), useKey, rgba);
    return rgba;
}
} // namespace StdImageTest
