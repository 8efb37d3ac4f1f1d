// The one entry point every plug-in library exports:
//
//     extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface();
//
// It returns the library's interface object converted to void* from exactly its
// interface type, so the loader can convert it back without adjustment:
//   GfxCore   -> XRenderer*  (service "Renderer")
//   SfxCore   -> XSound*     (its Service base is registered as "Sound")
//   TuneCore  -> XMusic*     (service "Music")
//   CtlCore   -> XInput*     (service "Input")
// The object belongs to the library; the loader calls its Release before freeing
// the library. A null result means the library has no interface to offer.
#pragma once

#ifdef _WIN32
// Marks GetInterface as exported from the plug-in library.
#define VANTOR_PLUGIN_EXPORT __declspec(dllexport)
#else
// Marks GetInterface as exported from the plug-in library.
#define VANTOR_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

// The type of a plug-in's GetInterface.
using tGetInterfaceFunction = void* (*)();

// The name the loader looks GetInterface up by.
inline constexpr char GetInterfaceSymbol[] = "GetInterface";
