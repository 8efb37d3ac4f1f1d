/*
 * Sound-effect plug-in built on the shared SDL_mixer device. Initialize opens or joins the device,
 * sets the channel count and the master volume, then creates an XAssetSound for every sound asset
 * the "AssetLoader" service has not already filled. Play, PlayLooping and PlayAtVolume all go
 * through Start, which picks a free channel, sets its volume and plays the sample's chunk. Release
 * halts every channel, removes its own assets from the loader and closes the device. m_Open guards
 * each mixer call, so nothing reaches SDL_mixer before Initialize succeeds or after Release.
 */
#include "SfxCore.h"

#include "MixerDevice.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/PluginExport.h"
#include "io/AppPath.h"

#include <cstring>

using Vantor::Asset::AssetSound;
using Vantor::Asset::IAssetLoader;
using Vantor::Asset::XAssetSound;

namespace
{
// Only the first four bytes are checked, so any RIFF container takes the WAV path.
bool IsWave(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
}

// WAV data is PCM or expands a few times at most; other formats (Ogg) are judged by
// the length their stream reports before they are decoded.
bool DecodedLengthAcceptable(const std::vector<uint8_t>& bytes, const std::string& who, double maxSeconds)
{
    if (IsWave(bytes))
        return true;
    // The size is cast to int. ReadSoundFile has already capped it at MaxSoundFileBytes. The
    // freesrc argument of 1 makes Mix_LoadMUS_RW close the stream itself.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* probe = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    // A file the music decoder cannot open is let through on purpose. LoadSample then tries
    // Mix_LoadWAV_RW, and its error text names the reason.
    if (!probe)
        return true; // Mix_LoadWAV_RW says why it cannot read it
    const double seconds = Mix_MusicDuration(probe);
    Mix_FreeMusic(probe);
    if (seconds > maxSeconds)
    {
        LogError("%s lasts %.0f seconds, more than the %.0f an effect may", who.c_str(), seconds, maxSeconds);
        return false;
    }
    return true;
}

// Reads the WAV file through SDL as SDL_mixer does when it loads one, and checks
// that the mixer can convert its format, without converting it yet. So a bad file
// is still refused (with SDL's reason) when the assets are built.
bool WaveUsable(const std::vector<uint8_t>& bytes)
{
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wave{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The freesrc argument of 1 means SDL closes the stream whether or not the load succeeds. The
    // samples are freed at once because only the header spec is needed.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wave, &samples, &length))
        return false;
    SDL_FreeWAV(samples);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // With no open device there is no target format to check against, so a wave that parses is
    // accepted.
    if (!Mix_QuerySpec(&frequency, &format, &channels))
        return true;
    SDL_AudioCVT convert;
    // SDL_BuildAudioCVT returns a negative value when the conversion is unsupported, and 0 or 1
    // otherwise.
    return SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, format,
                             static_cast<Uint8>(channels), frequency) >= 0;
}
} // namespace

SfxCore::~SfxCore()
{
    Release();
}

bool SfxCore::Initialize(Brellik::IEnvironment* environment, void*, int channels)
{
    // Releasing first keeps each OpenMixerDevice balanced by one CloseMixerDevice when Initialize
    // is called twice.
    Release();
    if (!AudioPlugin::OpenMixerDevice("SfxCore::Initialize"))
        return false;
    // A count that is zero, negative or above MaxChannels falls back to DefaultChannels.
    if (channels <= 0 || channels > MaxChannels)
        channels = DefaultChannels;
    Mix_AllocateChannels(channels);
    // A volume set by SetVolume before Initialize is applied here.
    Mix_MasterVolume(AudioPlugin::MixerVolume(m_Volume));
    m_Open = true;
    // Assets are built after the device opens so that WaveUsable can read its spec through
    // Mix_QuerySpec.
    BuildSoundAssets(environment);
    return true;
}

void SfxCore::Release()
{
    if (!m_Open)
        return;
    // Channels are halted before the assets go, because a playing channel may still reference a
    // chunk they own.
    Mix_HaltChannel(-1);
    ReleaseSoundAssets();
    AudioPlugin::CloseMixerDevice();
    m_Open = false;
}

// Only EffectsGroup is handled. The volume is stored even while closed and takes effect at the
// next Initialize.
void SfxCore::SetVolume(int volume, int group)
{
    if (group != EffectsGroup)
        return;
    m_Volume = AudioPlugin::ClampPercent(volume);
    if (m_Open)
        Mix_MasterVolume(AudioPlugin::MixerVolume(m_Volume));
}

int SfxCore::GetVolume(int group)
{
    return group == EffectsGroup ? m_Volume : 0;
}

bool SfxCore::Play(XSoundSample* sample)
{
    return Start(sample, 0, 100, "SfxCore::Play");
}

bool SfxCore::PlayLooping(XSoundSample* sample)
{
    return Start(sample, -1, 100, "SfxCore::PlayLooping");
}

bool SfxCore::PlayAtVolume(XSoundSample* sample, int volume, int, int, int)
{
    return Start(sample, 0, volume, "SfxCore::PlayAtVolume");
}

void SfxCore::Stop(XSoundSample* sample)
{
    if (!m_Open || !sample || !sample->Chunk())
        return;
    // An argument of -1 makes Mix_AllocateChannels return the current count without changing it.
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == sample->Chunk())
            Mix_HaltChannel(channel);
}

void SfxCore::StopAll()
{
    if (m_Open)
        Mix_HaltChannel(-1);
}

// A null sample counts every playing channel.
int SfxCore::PlayingCount(XSoundSample* sample) const
{
    if (!m_Open)
        return 0;
    int count = 0;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel)
        if (Mix_Playing(channel) && (!sample || Mix_GetChunk(channel) == sample->Chunk()))
            ++count;
    return count;
}

bool SfxCore::Start(XSoundSample* sample, int loops, int volume, const char* who)
{
    if (!m_Open || !sample || !sample->Ready(who))
        return false;
    // The channel's volume is set before it starts, so no sample plays louder.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
    {
        LogInfo("%s no free channel for %s", who, sample->Name().c_str());
        return false;
    }
    Mix_Volume(channel, AudioPlugin::MixerVolume(volume));
    if (Mix_PlayChannel(channel, sample->Chunk(), loops) < 0)
    {
        LogWarning("%s cannot play %s: %s", who, sample->Name().c_str(), Mix_GetError());
        return false;
    }
    return true;
}

IAssetLoader* SfxCore::FindLoader(Brellik::IEnvironment* environment)
{
    return environment ? environment->GetServiceAs<IAssetLoader>("AssetLoader") : nullptr;
}

// WAV files are kept as raw bytes in the sample. Other formats are decoded into a Mix_Chunk now,
// after the length check. A file that fails the length check returns without a second log, because
// DecodedLengthAcceptable has already logged it.
std::unique_ptr<XSoundSample> SfxCore::LoadSample(const std::string& name, const std::string& path)
{
    const std::string who = "SfxCore::Initialize Sound " + name + ":";
    std::vector<uint8_t> bytes;
    if (!AudioPlugin::ReadSoundFile(who.c_str(), path, MaxSoundFileBytes, bytes))
        return nullptr;
    if (IsWave(bytes))
    {
        if (WaveUsable(bytes))
            return std::make_unique<XSoundSample>(name, path, std::move(bytes));
    }
    else if (DecodedLengthAcceptable(bytes, who, MaxCompressedSeconds))
    {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr)
            return std::make_unique<XSoundSample>(name, chunk);
    }
    else
        return nullptr;
    // Reached when WaveUsable rejects a wave or Mix_LoadWAV_RW cannot decode the file.
    LogError("%s %s is no sound file: %s", who.c_str(), path.c_str(), Mix_GetError());
    return nullptr;
}

void SfxCore::BuildSoundAssets(Brellik::IEnvironment* environment)
{
    m_AssetEnvironment = environment;
    IAssetLoader* loader = FindLoader(environment);
    if (!loader)
    {
        LogInfo("SfxCore::Initialize No AssetLoader found");
        return;
    }
    const int count = loader->AssetCount(AssetSound);
    for (int index = 0; index < count; ++index)
    {
        // A slot that is already filled is left untouched, and no asset is made for it.
        if (loader->GetAssetAt(AssetSound, index))
            continue; // built by someone else
        // Copies: the loader reuses the text of GetAssetAttribute.
        const std::string name = loader->GetAssetAttribute(AssetSound, index, "Name");
        const std::string file = loader->GetAssetAttribute(AssetSound, index, "File");
        std::unique_ptr<XSoundSample> sample;
        if (file.empty())
            LogError("SfxCore::Initialize Sound %s has no File", name.c_str());
        else
            sample = LoadSample(name, MakeAppPath("%s", file.c_str()));
        // An unusable file still gets its (empty) asset, so look-ups report it by name.
        auto asset = std::make_unique<XAssetSound>(name, std::move(sample));
        // The loader gets a plain pointer. m_Assets keeps ownership until ReleaseSoundAssets.
        loader->SetAsset(AssetSound, index, asset.get());
        m_Assets.push_back(std::move(asset));
    }
}

void SfxCore::ReleaseSoundAssets()
{
    // A slot is cleared only if it still points at this plug-in's asset, so a replacement set by
    // someone else survives. Without a loader, the assets are simply dropped.
    IAssetLoader* loader = FindLoader(m_AssetEnvironment);
    for (const auto& asset : m_Assets)
    {
        if (!loader)
            break;
        const int index = loader->FindIndex(AssetSound, asset->Name());
        if (index >= 0 && loader->GetAssetAt(AssetSound, index) == asset.get())
            loader->SetAsset(AssetSound, index, nullptr);
    }
    m_Assets.clear();
    m_AssetEnvironment = nullptr;
}

extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface()
{
    // One instance per library, handed out as its XSound interface. Its destructor calls Release
    // when the library's statics are destroyed.
    static SfxCore instance;
    return static_cast<XSound*>(&instance);
}
