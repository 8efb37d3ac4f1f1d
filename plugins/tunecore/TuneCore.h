// TuneCore, the music plug-in: one piece of music (Ogg, or anything else SDL_mixer
// streams) on the process's one audio device, shared with the sound effects
// plug-in (../sfxcore/MixerDevice.h). The file is read into memory once and
// streamed from there, so a file that goes away while playing does no harm.
#pragma once

#include "interfaces/XMusic.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;

class TuneCore final : public XMusic
{
public:
    // Music files larger than this are refused.
    static constexpr uint32_t MaxMusicFileBytes = 256u << 20;

    TuneCore() = default;
    ~TuneCore() override;
    TuneCore(const TuneCore&) = delete;
    TuneCore& operator=(const TuneCore&) = delete;

    bool Initialize(Brellik::IEnvironment* environment, void* window) override;
    void Release() override;
    void SetVolume(int volume) override;
    int GetVolume() override;
    // A relative name lies in the program's folder. Stops and replaces what was open.
    bool Open(const char* fileName) override;
    bool Play(int looping) override;

    // Whether music is playing now (tests).
    bool IsPlaying() const;

private:
    void Close();

    bool m_Open = false;
    int m_Volume = 100;
    Mix_Music* m_Music = nullptr;
    std::vector<uint8_t> m_FileBytes; // what m_Music streams from
};
