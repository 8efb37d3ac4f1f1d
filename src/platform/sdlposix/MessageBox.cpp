// POSIX backend of the message box: SDL's, when a real display is there.
#include "platform/MessageBox.h"
#include "platform/Backend.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstring>

namespace Platform
{
namespace
{
// Without SDL video initialised, or with the headless "dummy" or "offscreen" driver, there is no
// screen to show a box on, so the caller returns silently.
bool HasDisplay()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
} // namespace

void Backend::ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags)
{
    if (!HasDisplay())
        return;
    uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
    // Only the icon bits of the flags (mask 0xF0) choose the box kind; any other icon value stays
    // an information box.
    if ((flags & 0xF0) == MB_ICONERROR)
        kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == MB_ICONWARNING)
        kind = SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(kind, caption, text, static_cast<SDL_Window*>(GetNativeWindow(owner)));
}
} // namespace Platform
