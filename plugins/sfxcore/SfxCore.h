// SfxCore, the sound effects plug-in: WAV and Ogg effects mixed by SDL_mixer on
// the process's one audio device (MixerDevice.h). At initialise it builds the Sound
// asset objects of the asset project and owns them until Release; WAV files are
// checked then and converted for the mixer when they first play.
//
// Volumes: the effects volume (group 1) is SDL_mixer's master volume for chunks;
// a sound played at a volume gets that volume on its channel, so both multiply.
#pragma once

#include "SoundSample.h"
#include "interfaces/XSound.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Asset
{
class IAssetLoader;
}

class SfxCore final : public XSound
{
public:
    static constexpr int EffectsGroup = 1;
    // Bounds of the channel count the frame asks for; a bad value falls back to 16.
    static constexpr int DefaultChannels = 16;
    static constexpr int MaxChannels = 256;
    // Sound files larger than this are refused (effects are short).
    static constexpr uint32_t MaxSoundFileBytes = 64u << 20;
    // Compressed effects are decoded whole into memory; longer ones are refused, so
    // that a small file cannot claim gigabytes.
    static constexpr double MaxCompressedSeconds = 60.0;

    SfxCore() = default;
    ~SfxCore() override;
    SfxCore(const SfxCore&) = delete;
    SfxCore& operator=(const SfxCore&) = delete;

    bool Initialize(Brellik::IEnvironment* environment, void* window, int channels) override;
    void Release() override;
    void SetVolume(int volume, int group) override;
    int GetVolume(int group) override;
    bool Play(XSoundSample* sample) override;
    bool PlayLooping(XSoundSample* sample) override;
    bool PlayAtVolume(XSoundSample* sample, int volume, int first, int second, int third) override;
    void Stop(XSoundSample* sample) override;
    void StopAll() override;

    // Playing instances of the sample (null: of any sample); for tests and the console.
    int PlayingCount(XSoundSample* sample) const;

private:
    bool Start(XSoundSample* sample, int loops, int volume, const char* who);
    void BuildSoundAssets(Brellik::IEnvironment* environment);
    // The sample of one file, or null with the reason logged.
    static std::unique_ptr<XSoundSample> LoadSample(const std::string& name, const std::string& path);
    void ReleaseSoundAssets();
    static Vantor::Asset::IAssetLoader* FindLoader(Brellik::IEnvironment* environment);

    bool m_Open = false;
    int m_Volume = 100;
    Brellik::IEnvironment* m_AssetEnvironment = nullptr;
    // The Sound assets this plug-in set into the loader, with the index they got.
    std::vector<std::unique_ptr<Vantor::Asset::XAssetSound>> m_Assets;
};
