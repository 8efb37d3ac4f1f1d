// The silent sound: installed by the frame when no sound library can be used.
// One process-wide object, created on first use and never freed before exit; it is
// never registered as a service.
#pragma once

#include "interfaces/XSound.h"

// The silent sound that stands in when no sound library can be used.
class XNullSound final : public XSound
{
public:
    // The one silent sound object of the process.
    static XNullSound& Instance();

    // Everything does nothing; queries report volume 0, the rest reports success.
    bool Initialize(Brellik::IEnvironment* environment, void* window, int channels) override;
    void Release() override;
    void SetVolume(int volume, int group) override;
    int GetVolume(int group) override;
    bool Play(XSoundSample* sample) override;
    bool PlayLooping(XSoundSample* sample) override;
    bool PlayAtVolume(XSoundSample* sample, int volume, int first, int second, int third) override;
    void Stop(XSoundSample* sample) override;
    void StopAll() override;

private:
    XNullSound() = default;
};
