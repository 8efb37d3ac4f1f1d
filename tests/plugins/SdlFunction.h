// SDL's functions reached through a plug-in that uses SDL, so that a test works on
// the very SDL the plug-in uses (its windows, renderers and devices) without
// linking SDL itself.
#pragma once

#include "platform/DynamicLibrary.h"

#include <string>

template <class TFunction>
void FindSdlFunction(Platform::LibraryHandle library, TFunction& function, const char* name)
{
    function = library ? reinterpret_cast<TFunction>(Platform::GetProcAddress(library, name)) : nullptr;
#ifdef _WIN32
    // A DLL exports only its own functions: SDL's come from SDL2.dll beside the
    // plug-in, the module the plug-in itself uses.
    static const Platform::LibraryHandle sdl =
        Platform::LoadLibrary((std::string(VANTOR_BINARY_DIR) + "/game/SDL2.dll").c_str());
    if (!function && library && sdl)
        function = reinterpret_cast<TFunction>(Platform::GetProcAddress(sdl, name));
#endif
}
