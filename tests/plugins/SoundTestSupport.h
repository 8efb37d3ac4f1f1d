// Shared by the sound effects and music plug-in tests: loading a plug-in from the
// build's program folder, reaching SDL_mixer's own state through the plug-in's
// library (to see what really plays), sound files made on the spot, and running
// with another audio driver.
#pragma once

#include "framework/PluginLoader.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace SoundTest
{
inline std::string PluginPath(const char* fileName)
{
    return Platform::LibraryFilePath(fileName, std::string(VANTOR_BINARY_DIR) + "/game");
}

inline bool PluginPresent(const char* fileName)
{
    return std::filesystem::exists(PluginPath(fileName));
}

// One loaded plug-in interface; Release is called before the library is freed.
template <class TInterface> class LoadedPlugin
{
public:
    explicit LoadedPlugin(const char* fileName)
    {
        object = static_cast<TInterface*>(
            Brellik::Gamebase::LoadPluginInterface("SoundTest", PluginPath(fileName).c_str(), library));
    }
    ~LoadedPlugin()
    {
        if (object)
            object->Release();
        Brellik::Gamebase::FreePluginLibrary(library);
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    TInterface* operator->() const { return object; }
    TInterface* Get() const { return object; }
    Platform::LibraryHandle Library() const { return library; }

    // A function of the library or of a library it uses (SDL_mixer), or null.
    template <class TFunction> TFunction Function(const char* name) const
    {
        void* address = Platform::GetProcAddress(library, name);
#ifdef _WIN32
        // A DLL exports only its own functions: SDL_mixer's come from its DLL,
        // which the plug-in has loaded already.
        static const Platform::LibraryHandle mixer =
            Platform::LoadLibrary(PluginPath("SDL2_mixer.dll").c_str());
        if (!address && mixer)
            address = Platform::GetProcAddress(mixer, name);
#endif
        return reinterpret_cast<TFunction>(address);
    }

private:
    Platform::LibraryHandle library = nullptr;
    TInterface* object = nullptr;
};

// The SDL_mixer queries the tests read the mixer's state with.
struct MixerProbe
{
    int (*Playing)(int channel) = nullptr;            // Mix_Playing
    int (*Volume)(int channel, int volume) = nullptr; // Mix_Volume, -1 reads
    int (*MasterVolume)(int volume) = nullptr;        // Mix_MasterVolume, -1 reads
    int (*AllocateChannels)(int count) = nullptr;     // Mix_AllocateChannels, -1 reads
    int (*PlayingMusic)() = nullptr;                  // Mix_PlayingMusic
    int (*VolumeMusic)(int volume) = nullptr;         // Mix_VolumeMusic, -1 reads

    template <class TPlugin> static MixerProbe Of(const TPlugin& plugin)
    {
        MixerProbe probe;
        probe.Playing = plugin.template Function<int (*)(int)>("Mix_Playing");
        probe.Volume = plugin.template Function<int (*)(int, int)>("Mix_Volume");
        probe.MasterVolume = plugin.template Function<int (*)(int)>("Mix_MasterVolume");
        probe.AllocateChannels = plugin.template Function<int (*)(int)>("Mix_AllocateChannels");
        probe.PlayingMusic = plugin.template Function<int (*)()>("Mix_PlayingMusic");
        probe.VolumeMusic = plugin.template Function<int (*)(int)>("Mix_VolumeMusic");
        return probe;
    }
    bool Complete() const
    {
        return Playing && Volume && MasterVolume && AllocateChannels && PlayingMusic && VolumeMusic;
    }
    // Channel volumes (0-128) of the channels playing now, in channel order.
    std::vector<int> PlayingVolumes() const
    {
        std::vector<int> volumes;
        for (int channel = 0; channel < AllocateChannels(-1); ++channel)
            if (Playing(channel))
                volumes.push_back(Volume(channel, -1));
        return volumes;
    }
};

// A folder of its own under the build folder, removed at the end.
class ScratchDir
{
public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::path(VANTOR_BINARY_DIR) / "test-scratch" / name)
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Folder text with a trailing separator (what the program folder looks like).
    std::string Folder() const { return path.string() + "/"; }
    std::string Path(const std::string& relative) const { return (path / relative).string(); }
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string Write(const std::string& relative, const std::string& text) const
    {
        return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path path;
};

// A RIFF WAVE file: 16-bit mono PCM at 22050 Hz, a sine tone of the given length.
inline std::vector<uint8_t> MakeWav(double seconds, double toneHz = 440.0)
{
    constexpr uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v)
    {
        wav.push_back(static_cast<uint8_t>(v));
        wav.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + dataBytes); // everything after this field
    tag("WAVE");
    tag("fmt ");
    u32(16);       // format chunk size
    u16(1);        // PCM
    u16(1);        // mono
    u32(rate);     // frames per second
    u32(rate * 2); // bytes per second
    u16(2);        // bytes per frame
    u16(16);       // bits per sample
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(6.283185307 * toneHz * i / rate))));
    return wav;
}

// An Ogg Vorbis file made from a WAV file of the folder with Debian's oggenc;
// false when the encoder is not installed (the caller skips).
inline bool MakeOgg(const ScratchDir& dir, const std::string& wav, const std::string& ogg)
{
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0)
        return false;
    const std::string command =
        "oggenc -Q -q 0 -o '" + dir.Path(ogg) + "' '" + dir.Path(wav) + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(dir.Path(ogg));
}

// The program folder the build assembled (game files from content/).
inline std::string GameFolder()
{
    return std::string(VANTOR_BINARY_DIR) + "/game/";
}

// Runs with SDL_AUDIODRIVER set to another value; the old one comes back after.
class AudioDriverOverride
{
public:
    explicit AudioDriverOverride(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride()
    {
        if (previous)
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriverOverride(const AudioDriverOverride&) = delete;
    AudioDriverOverride& operator=(const AudioDriverOverride&) = delete;

private:
    std::optional<std::string> previous;
};

// The tests open a device: SDL's dummy driver, which every machine has, whatever
// the environment chose (a test of "no audio" overrides it on its own).
inline void UseDummyAudio()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
} // namespace SoundTest
