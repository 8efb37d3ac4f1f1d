/*
 * Reads and writes the system clipboard through SDL, which needs video: without it, setting fails
 * and reading gives an empty string.
 */
#include "platform/Clipboard.h"

#include "platform/Window.h"

#include <SDL.h>

namespace Platform
{
bool SetClipboardText(const std::string& text)
{
    if (!InitVideo())
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string GetClipboardText()
{
    if (!InitVideo() || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::string result = text;
    SDL_free(text);
    return result;
}
} // namespace Platform
