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

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__unix__)
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>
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

// The system's audio libraries below SDL (ALSA's above all) print their own
// complaints to standard error while SDL looks for a device, two dozen lines when
// there is none. While it lives, standard error goes to a temporary file instead;
// Take gives back what was written and restores it.
class StandardErrorCatch
{
public:
    StandardErrorCatch()
    {
#if defined(__unix__)
        std::fflush(stderr);
        file = std::tmpfile();
        saved = file ? dup(2) : -1;
        if (saved >= 0 && dup2(fileno(file), 2) < 0)
        {
            close(saved);
            saved = -1;
        }
#endif
    }
    ~StandardErrorCatch() { Take(); }
    StandardErrorCatch(const StandardErrorCatch&) = delete;
    StandardErrorCatch& operator=(const StandardErrorCatch&) = delete;

    std::string Take()
    {
        std::string text;
#if defined(__unix__)
        if (saved >= 0)
        {
            std::fflush(stderr);
            dup2(saved, 2);
            close(saved);
            saved = -1;
        }
        if (file)
        {
            std::rewind(file);
            char buffer[4096];
            size_t got = 0;
            // Only the start matters for the warning.
            while (text.size() < 64 * 1024 && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                text.append(buffer, got);
            std::fclose(file);
            file = nullptr;
        }
#endif
        return text;
    }

private:
#if defined(__unix__)
    std::FILE* file = nullptr;
    int saved = -1;
#endif
};

// "N lines, the first: ..." of what the audio libraries printed; empty for nothing.
inline std::string DescribeCaught(const std::string& text)
{
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    if (!text.empty() && text.back() != '\n')
        ++lines;
    if (lines == 0)
        return std::string();
    const std::string first = text.substr(0, std::min(text.find('\n'), size_t(200)));
    return "; the audio libraries said " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           ", the first: " + first;
}

// Both plug-ins look for the device; a missing one is worth one warning, not one
// each. The note lives in SDL (one per process), not in either library.
inline constexpr const char* kNoDeviceReportedHint = "VANTOR_NO_AUDIO_DEVICE_REPORTED";

inline void ReportNoDevice(const char* who, const char* what, const std::string& reason, const std::string& said)
{
    if (SDL_GetHintBoolean(kNoDeviceReportedHint, SDL_FALSE))
    {
        LogInfo("%s %s: %s", who, what, reason.c_str());
        return;
    }
    SDL_SetHint(kNoDeviceReportedHint, "1");
    LogWarning("%s %s: %s%s", who, what, reason.c_str(), said.c_str());
}

// Starts SDL's audio part and opens (or joins) the mixer device. False, with the
// reason logged under `who` as one warning, when there is no usable audio device.
inline bool OpenMixerDevice(const char* who)
{
    KeepMixerLoaded();
    StandardErrorCatch caught;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        const std::string reason = SDL_GetError();
        ReportNoDevice(who, "no audio", reason, DescribeCaught(caught.Take()));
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
        // SDL's error text, read before the subsystem goes.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ReportNoDevice(who, "cannot open the audio device", reason, DescribeCaught(caught.Take()));
        return false;
    }
    // A device was found: what was said on the way is not worth a warning.
    caught.Take();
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
