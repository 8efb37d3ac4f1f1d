// The music plug-in interface. Supplied by the music library (TuneCore) and
// registered as the service "Music"; XNullMusic (interfaces/XNullMusic.h) stands in
// when no library can be used.
//
// Ownership: the object belongs to its library (see interfaces/PluginExport.h); the
// frame calls Release before freeing the library.
#pragma once

#include "core/Service.h"

namespace Brellik
{
class IEnvironment;
}

// The music interface of the music plug-in, registered as the service "Music".
class XMusic : public Brellik::Service::Service
{
public:
    // False: the frame uses the silent music instead.
    virtual bool Initialize(Brellik::IEnvironment* environment, void* window) = 0;
    // Last call before the library is freed.
    virtual void Release() = 0;
    // Volume 0-100.
    virtual void SetVolume(int volume) = 0;
    virtual int GetVolume() = 0; // 0-100
    // Opens a music file (an Ogg file under "sounds/"); false when it cannot be read.
    virtual bool Open(const char* fileName) = 0;
    // Plays the opened music; 1 loops it. False when nothing is open.
    virtual bool Play(int looping) = 0;
};
