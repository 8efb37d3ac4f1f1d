#include "platform/MessageBox.h"

#include "platform/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace Platform
{
namespace
{
bool HasDisplay()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
} // namespace

int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    // Always on standard error as well: whoever started the program from a shell or
    // a script sees why it stopped.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (HasDisplay())
    {
        uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
        if ((flags & 0xF0) == MB_ICONERROR)
            kind = SDL_MESSAGEBOX_ERROR;
        else if ((flags & 0xF0) == MB_ICONWARNING)
            kind = SDL_MESSAGEBOX_WARNING;
        SDL_ShowSimpleMessageBox(kind, caption, text, static_cast<SDL_Window*>(GetNativeWindow(owner)));
    }
    return IDOK;
}
} // namespace Platform
