#include "GfxDevice.h"

#include "core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace GfxCore
{
namespace
{
constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The device behind an accelerated renderer: OpenGL's renderer string while the
// renderer's context is current; empty where it cannot be read.
std::string AcceleratedDeviceName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return {};
    if (std::strncmp(info.name, "opengl", 6) != 0)
        return info.name;
    using tGetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<tGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext())
        return info.name;
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : info.name;
}

// With no window manager a bordered window gets no frame: all four borders are 0.
bool HasWindowManager(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return true; // elsewhere the system itself makes windows full screen
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return true;
    return top + left + bottom + right > 0;
}
} // namespace

bool IsSoftwareRasteriser(const std::string& deviceName)
{
    const std::string name = Lower(deviceName);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "gdi generic", "basic render driver"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& deviceName)
{
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    SDL_Renderer* renderer = nullptr;
    // A renderer the player or a test named (SDL_RENDER_DRIVER) is taken as it is.
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (renderer)
    {
        deviceName = AcceleratedDeviceName(renderer);
        if (named || !IsSoftwareRasteriser(deviceName))
            return renderer;
        LogInfo("GfxRenderer: the accelerated renderer is the software rasteriser %s; SDL's software renderer "
                "draws instead",
                deviceName.c_str());
        SDL_DestroyRenderer(renderer);
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | flags);
    deviceName = "software";
    return renderer;
}

void SetVerticalSync(SDL_Renderer* renderer, bool on)
{
#if SDL_VERSION_ATLEAST(2, 0, 18)
    if (renderer)
        SDL_RenderSetVSync(renderer, on ? 1 : 0);
#else
    (void)renderer;
    (void)on;
#endif
}

bool ScreenFill::Enter(SDL_Window* window)
{
    m_Manual = !HasWindowManager(window);
    // Kept to go back to: SDL has no windowed size for a window it did not make (on
    // Windows it would restore a window of a few pixels).
    SDL_GetWindowPosition(window, &m_X, &m_Y);
    SDL_GetWindowSize(window, &m_Width, &m_Height);
    if (!m_Manual)
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return false;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    return true;
}

bool ScreenFill::Leave(SDL_Window* window)
{
    if (!m_Manual)
    {
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            return false;
    }
    else
        SDL_SetWindowBordered(window, SDL_TRUE);
    m_Manual = false;
    if (m_Width > 0 && m_Height > 0)
    {
        SDL_SetWindowSize(window, m_Width, m_Height);
        SDL_SetWindowPosition(window, m_X, m_Y);
    }
    return true;
}
} // namespace GfxCore
