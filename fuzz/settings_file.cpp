// Feeds arbitrary bytes to the settings reader ("vantor.cfg"). What it accepts must
// keep its bounds (volumes, bindings, plain library names, nothing beyond the bytes
// given) and write back to a file that reads again to the same bytes.
#include "framework/LocalRegistry.h"
#include "framework/SettingsFile.h"
#include "io/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Brellik::Gamebase;

namespace
{
bool Read(const void* data, size_t size, tFrameSettings& settings, Brellik::LocalRegistry* registry)
{
    MemoryStream stream;
    stream.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);
    std::string problem;
    const bool loaded = LoadSettings(stream, settings, registry, &problem);
    if (loaded != problem.empty())
        __builtin_trap(); // a refusal always says why, a load never does
    return loaded;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    tFrameSettings settings;
    Brellik::LocalRegistry registry;
    if (!Read(data, size, settings, &registry))
    {
        // Refused whole: the defaults hold.
        if (settings.Bindings.Count() != 0 || settings.FXVolume != DefaultFXVolume ||
            settings.MusicVolume != DefaultMusicVolume || registry.HasValue("FX.Volume"))
            __builtin_trap();
        return 0;
    }

    const size_t names = settings.InputLibrary.size() + settings.SoundLibrary.size() +
                         settings.MusicLibrary.size() + settings.RendererLibrary.size();
    if (names + 8 * settings.Bindings.Count() > size || settings.Bindings.Count() > MaxKeyBindings)
        __builtin_trap();
    if (settings.FXVolume < MinVolume || settings.FXVolume > MaxVolume || settings.MusicVolume < MinVolume ||
        settings.MusicVolume > MaxVolume || registry.GetInt("FX.Volume") != settings.FXVolume ||
        registry.GetInt("Music.Volume") != settings.MusicVolume)
        __builtin_trap();
    for (const std::string* name :
         {&settings.InputLibrary, &settings.SoundLibrary, &settings.MusicLibrary, &settings.RendererLibrary})
        if (!IsPlainLibraryName(*name))
            __builtin_trap();
    int32_t width = 0, height = 0;
    if (StoredClientSize(settings, width, height) && (width < MinClientWidth || width > MaxClientWidth ||
                                                      height < MinClientHeight || height > MaxClientHeight))
        __builtin_trap();

    // Written back, the settings read again to the very same bytes.
    const std::string bytes = SettingsToBytes(settings);
    tFrameSettings again;
    if (!Read(bytes.data(), bytes.size(), again, nullptr) || SettingsToBytes(again) != bytes)
        __builtin_trap();
    return 0;
}
