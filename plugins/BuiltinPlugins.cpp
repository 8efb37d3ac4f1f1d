// The web program's plug-ins: linked in, and named in the platform's table of
// built-in libraries under the names the settings store, so that the plug-in
// loader finds them as it finds the library files on the desktop. Each plug-in's
// GetInterface is compiled under its own name here (cmake/WebBuild.cmake).
#include "platform/web/BuiltinLibrary.h"

extern "C" void* GfxCore_GetInterface();
extern "C" void* SfxCore_GetInterface();
extern "C" void* TuneCore_GetInterface();
extern "C" void* CtlCore_GetInterface();

namespace
{
struct tRegistration
{
    tRegistration()
    {
        using Platform::RegisterBuiltinLibrary;
        RegisterBuiltinLibrary("GfxCore.dll", {{"GetInterface", reinterpret_cast<void*>(&GfxCore_GetInterface)}});
        RegisterBuiltinLibrary("SfxCore.dll", {{"GetInterface", reinterpret_cast<void*>(&SfxCore_GetInterface)}});
        RegisterBuiltinLibrary("TuneCore.dll", {{"GetInterface", reinterpret_cast<void*>(&TuneCore_GetInterface)}});
        RegisterBuiltinLibrary("CtlCore.dll", {{"GetInterface", reinterpret_cast<void*>(&CtlCore_GetInterface)}});
    }
} registration;
} // namespace
