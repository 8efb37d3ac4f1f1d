// The one SDL_mixer device of the process, shared by the sound effects and the
// music plug-in. SDL_mixer counts its opens, but an open with another format or
// channel count closes the device first and stops whatever plays; the second
// plug-in therefore joins with the format the first one got.
//
// Also the bounded file read both use for their sound files.
//
// Header only, so that both plug-in libraries carry the same rules.
#pragma once

#include "core/Log.h"
#include "io/FileStream.h"

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace AudioPlugin
{
inline constexpr int kMixerFrequency = 44100;
inline constexpr int kMixerChunkSize = 1024;

// SDL_mixer's decoders bring in libraries (fluidsynth with its OpenMP runtime)
// whose start-up allocations are lost each time they are unloaded, and SDL_mixer
// keeps process-wide state (its open count) that both plug-ins rely on. So once an
// audio plug-in has run, SDL_mixer stays loaded until the process ends, even when
// the frame frees and reloads the plug-in library.
inline void KeepMixerLoaded()
{
#if defined(__unix__)
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Mix_OpenAudio), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Starts SDL's audio part and opens (or joins) the mixer device. False, with the
// reason logged under `who`, when there is no usable audio device.
inline bool OpenMixerDevice(const char* who)
{
    KeepMixerLoaded();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        LogWarning("%s no audio: %s", who, SDL_GetError());
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int result = Mix_QuerySpec(&frequency, &format, &channels) != 0
                     ? Mix_OpenAudio(frequency, format, channels, kMixerChunkSize)
                     : Mix_OpenAudio(kMixerFrequency, MIX_DEFAULT_FORMAT, 2, kMixerChunkSize);
    if (result != 0)
    {
        LogWarning("%s cannot open the audio device: %s", who, Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Balances one successful OpenMixerDevice.
inline void CloseMixerDevice()
{
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Volume 0-100 of the interfaces as SDL_mixer's 0-MIX_MAX_VOLUME.
inline int ClampPercent(int volume)
{
    return volume < 0 ? 0 : volume > 100 ? 100 : volume;
}

inline int MixerVolume(int percent)
{
    return ClampPercent(percent) * MIX_MAX_VOLUME / 100;
}

// Reads a whole sound file of at most maxBytes. False, logged under `who`, when
// it is missing, empty, larger or cannot be read completely.
inline bool ReadSoundFile(const char* who, const std::string& path, uint32_t maxBytes,
                          std::vector<uint8_t>& bytes)
{
    bytes.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
    {
        LogError("%s cannot open %s", who, path.c_str());
        return false;
    }
    const uint64_t size = stream.GetSize();
    if (size == 0 || size > maxBytes)
    {
        LogError("%s %s has an unusable size (%llu bytes)", who, path.c_str(),
                 static_cast<unsigned long long>(size));
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (stream.Read(bytes.data(), static_cast<uint32_t>(size)) != size)
    {
        LogError("%s cannot read %s", who, path.c_str());
        bytes.clear();
        return false;
    }
    return true;
}
} // namespace AudioPlugin
