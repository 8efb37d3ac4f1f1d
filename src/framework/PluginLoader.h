// Loading the plug-in libraries: open the library by its stored name, find
// "GetInterface" and take the interface it returns. The frame's LoadRenderer,
// LoadSound, LoadMusic, LoadInput, InitPlugins and FreePlugins (framework/CXFrameApp.h)
// are built on this and live in PluginLoader.cpp.
#pragma once

#include "platform/DynamicLibrary.h"

namespace Brellik::Gamebase
{
// Opens the library and calls its "GetInterface". On success the library stays
// open in `library` and the interface is returned (it may be null: the library
// offers none). On failure the reason is logged (who = the calling operation),
// nothing stays open and null is returned.
void* LoadPluginInterface(const char* who, const char* libraryName, Platform::LibraryHandle& library);
// Frees the library (null accepted) and clears the handle.
void FreePluginLibrary(Platform::LibraryHandle& library);
} // namespace Brellik::Gamebase
