/*
 * Plays one piece of music on the mixer device it shares with the effects plug-in. Initialize
 * opens the device, and Open and Play do nothing until it has. Open reads the whole file into
 * m_FileBytes and makes m_Music stream from there. Close frees both, and Release closes the
 * device. The volume is kept as a clamped percent and given to the mixer whenever the device is
 * open or music starts.
 */
#include "TuneCore.h"

#include "../sfxcore/MixerDevice.h"
#include "core/Log.h"
#include "interfaces/PluginExport.h"
#include "io/AppPath.h"

namespace
{
bool IsAbsolutePath(const char* name)
{
    // The first check keeps an empty name from reading name[1]; "C:music.ogg" and "/music.ogg"
    // count as absolute, "music.ogg" as relative.
    return name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
}
} // namespace

TuneCore::~TuneCore()
{
    Release();
}

bool TuneCore::Initialize(Brellik::IEnvironment*, void*)
{
    // Releasing first means a repeated Initialize closes the device it opened before opening it
    // again.
    Release();
    if (!AudioPlugin::OpenMixerDevice("TuneCore::Initialize"))
        return false;
    m_Open = true;
    Mix_VolumeMusic(AudioPlugin::MixerVolume(m_Volume));
    return true;
}

void TuneCore::Release()
{
    if (!m_Open)
        return;
    // Music is freed while the device is still open.
    Close();
    AudioPlugin::CloseMixerDevice();
    m_Open = false;
}

void TuneCore::SetVolume(int volume)
{
    // The clamped percent is stored even before Initialize, which applies it on opening.
    m_Volume = AudioPlugin::ClampPercent(volume);
    if (m_Open)
        Mix_VolumeMusic(AudioPlugin::MixerVolume(m_Volume));
}

int TuneCore::GetVolume()
{
    return m_Volume;
}

bool TuneCore::Open(const char* fileName)
{
    if (!m_Open)
        return false;
    // Closing first means a failed Open leaves no music open.
    Close();
    if (!fileName || !*fileName)
    {
        LogError("TuneCore::Open no file name");
        return false;
    }
    const std::string path = IsAbsolutePath(fileName) ? std::string(fileName) : MakeAppPath("%s", fileName);
    if (!AudioPlugin::ReadSoundFile("TuneCore::Open", path, MaxMusicFileBytes, m_FileBytes))
        return false;
    // The cast fits because ReadSoundFile caps the size at MaxMusicFileBytes; the freesrc argument
    // 1 hands the stream to the mixer, and m_FileBytes must outlive m_Music.
    SDL_RWops* stream = SDL_RWFromConstMem(m_FileBytes.data(), static_cast<int>(m_FileBytes.size()));
    m_Music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!m_Music)
    {
        LogError("TuneCore::Open %s is no music file: %s", path.c_str(), Mix_GetError());
        m_FileBytes.clear();
        return false;
    }
    return true;
}

bool TuneCore::Play(int looping)
{
    if (!m_Open || !m_Music)
        return false;
    // Only looping == 1 repeats for ever (-1); every other value plays once.
    if (Mix_PlayMusic(m_Music, looping == 1 ? -1 : 1) != 0)
    {
        LogWarning("TuneCore::Play cannot play: %s", Mix_GetError());
        return false;
    }
    // Some decoders reset the volume when they start.
    Mix_VolumeMusic(AudioPlugin::MixerVolume(m_Volume));
    return true;
}

bool TuneCore::IsPlaying() const
{
    return m_Open && Mix_PlayingMusic() != 0;
}

void TuneCore::Close()
{
    if (m_Music)
    {
        // Mix_FreeMusic halts it first when it is the one playing.
        Mix_FreeMusic(m_Music);
        m_Music = nullptr;
    }
    m_FileBytes.clear();
    // shrink_to_fit gives back the memory of a large file, which clear alone keeps.
    m_FileBytes.shrink_to_fit();
}

extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface()
{
    // A function-local static makes one instance per process; its destructor runs Release at exit.
    static TuneCore instance;
    return static_cast<XMusic*>(&instance);
}
