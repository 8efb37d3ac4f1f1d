// Loading GfxCore from the program folder of the build for the renderer tests,
// and reading back what it drew through a TGA screenshot and the engine's reader.
#pragma once

#include "framework/PluginLoader.h"
#include "interfaces/XRenderer.h"
#include "graphics/ImageData.h"
#include "graphics/ImageFormatManager.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace GfxTest
{
inline std::string PluginPath()
{
    return Platform::LibraryFilePath("GfxCore.dll", std::string(VANTOR_BINARY_DIR) + "/game");
}

inline bool PluginPresent()
{
    return access(PluginPath().c_str(), R_OK) == 0;
}

// A fresh folder under the build's temporary space; removed by the owner.
inline std::string MakeTempFolder()
{
    std::string pattern = std::string(VANTOR_BINARY_DIR) + "/gfxtest-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string();
    return pattern;
}

inline void RemoveFolder(const std::string& folder)
{
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

// One loaded renderer; the library is freed after the renderer's Release.
class LoadedRenderer
{
public:
    LoadedRenderer()
    {
        renderer = static_cast<XRenderer*>(
            Brellik::Gamebase::LoadPluginInterface("GfxTest", PluginPath().c_str(), library));
    }
    ~LoadedRenderer()
    {
        if (renderer != nullptr)
            renderer->Release();
        Brellik::Gamebase::FreePluginLibrary(library);
    }
    LoadedRenderer(const LoadedRenderer&) = delete;
    LoadedRenderer& operator=(const LoadedRenderer&) = delete;

    XRenderer* operator->() const { return renderer; }
    XRenderer* Get() const { return renderer; }
    Platform::LibraryHandle Library() const { return library; }

private:
    Platform::LibraryHandle library = nullptr;
    XRenderer* renderer = nullptr;
};

// What the renderer shows now, read back through its screenshot.
inline std::unique_ptr<Brellik::Graphic::ImageData> Capture(XRenderer& renderer, const std::string& folder)
{
    const std::string path = folder + "/capture.tga";
    if (!renderer.SaveScreenshot(path.c_str()))
        return nullptr;
    auto image = Brellik::Graphic::ImageFormatManager::Instance().LoadImage(path);
    std::remove(path.c_str());
    if (image && image->format != Brellik::Graphic::X8R8G8B8)
        image->ConvertSelfTo(Brellik::Graphic::X8R8G8B8);
    return image;
}

// 0xRRGGBB of a pixel of a captured picture.
inline uint32_t Rgb(const Brellik::Graphic::ImageData& image, int x, int y)
{
    return image.GetPixel(x, y) & 0xFFFFFF;
}

// Every channel within `tolerance` of the expected colour.
inline bool Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}

inline std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}
} // namespace GfxTest
