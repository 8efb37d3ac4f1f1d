// The silent music: installed by the frame when no music library can be used.
// One process-wide object, created on first use and never freed before exit; it is
// never registered as a service.
#pragma once

#include "interfaces/XMusic.h"

// The silent music that stands in when no music library can be used.
class XNullMusic final : public XMusic
{
public:
    // The one silent music object of the process.
    static XNullMusic& Instance();

    // Everything does nothing; the volume query and Open report 0, the rest success.
    bool Initialize(Brellik::IEnvironment* environment, void* window) override;
    void Release() override;
    void SetVolume(int volume) override;
    int GetVolume() override;
    bool Open(const char* fileName) override;
    bool Play(int looping) override;

private:
    XNullMusic() = default;
};
