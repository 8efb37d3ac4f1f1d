// The sound effects plug-in interface. Supplied by the sound library (SfxCore);
// its Service base is registered as "Sound". XNullSound (interfaces/XNullSound.h)
// stands in when no library can be used.
//
// Ownership: the object belongs to its library (see interfaces/PluginExport.h); the
// frame calls Release before freeing the library. Sound samples are made by the
// plug-in from Sound assets and belong to it; callers only pass them back. A null
// sample is ignored by every operation.
#pragma once

#include "core/Service.h"

namespace Brellik
{
class IEnvironment;
}

// A sound the plug-in can play; defined by the plug-in only.
class XSoundSample;

// The operations of the sound interface, in the order the plug-ins implement them.
class ISoundEffects
{
public:
    virtual ~ISoundEffects() = default;

    // Opens the audio device with a number of mixing channels (the frame passes 16).
    // False: the frame uses the silent sound instead.
    virtual bool Initialize(Brellik::IEnvironment* environment, void* window, int channels) = 0;
    // Last call before the library is freed.
    virtual void Release() = 0;
    // Volume 0-100 of a group of sounds (the frame uses group 1, the effects).
    virtual void SetVolume(int volume, int group) = 0;
    virtual int GetVolume(int group) = 0; // the volume of the group
    // True when the sound started.
    virtual bool Play(XSoundSample* sample) = 0;
    // Plays the sound over and over until Stop; true when it started.
    virtual bool PlayLooping(XSoundSample* sample) = 0;
    // Volume 0-100; callers pass 0 for the last three values.
    virtual bool PlayAtVolume(XSoundSample* sample, int volume, int first, int second, int third) = 0;
    // Stops every playing instance of the sample.
    virtual void Stop(XSoundSample* sample) = 0;
    // Stops every sound that is playing.
    virtual void StopAll() = 0;
};

class XSound : public ISoundEffects, public Brellik::Service::Service
{
};
