// SfxCore, the sound effects plug-in: its Sound asset objects, playing and
// stopping through SDL_mixer (read back from the mixer itself), volumes, and a
// machine without audio.
#include "SoundTestSupport.h"
#include "assets/XAssetLoader.h"
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "interfaces/XSound.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

using namespace SoundTest;
using Vantor::Asset::AssetSound;
using Vantor::Asset::XAsset;
using Vantor::Asset::XAssetLoader;

namespace
{
constexpr const char* kPlugin = "SfxCore.dll";

const char* kProject = R"(<?xml version="1.0"?>
<AssetProject>
 <AssetGroup Type="Sound">
  <Sound Name="Beep" File="sounds/beep.wav"/>
  <Sound Name="Long" File="sounds\long.wav"/>
  <Sound Name="Broken" File="sounds/broken.wav"/>
  <Sound Name="Mp3InWav" File="sounds/mp3.wav"/>
  <Sound Name="NoData" File="sounds/nodata.wav"/>
  <Sound Name="Missing" File="sounds/missing.wav"/>
  <Sound Name="NoFile"/>
  <Sound Name="Taken" File="sounds/beep.wav"/>
 </AssetGroup>
</AssetProject>
)";

class OtherAsset : public XAsset
{
};

// A program folder with the project's sound files, an asset loader that read the
// project, and a fresh service environment holding it as "AssetLoader".
class SoundEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PluginPresent(kPlugin))
            GTEST_SKIP() << "SfxCore.so not built";
        UseDummyAudio();
        dir.Write("sounds/beep.wav", MakeWav(0.25));
        dir.Write("sounds/long.wav", MakeWav(3.0));
        dir.Write("sounds/broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk and more junk", 28));
        // Sound WAV headers that SDL still refuses: an encoding it cannot decode, and
        // a file that ends after its format chunk.
        std::vector<uint8_t> mp3 = MakeWav(0.25);
        mp3[20] = 0x55;
        dir.Write("sounds/mp3.wav", mp3);
        std::vector<uint8_t> noData = MakeWav(0.25);
        noData.resize(36);
        dir.Write("sounds/nodata.wav", noData);
        SetAppDirectory(dir.Folder());
        ASSERT_TRUE(loader.LoadProject(dir.Write("Test.AssetProject", std::string(kProject))));
        loader.SetAsset(AssetSound, loader.FindIndex(AssetSound, "Taken"), &taken);
        environment.SetService("AssetLoader", &loader);
    }
    void TearDown() override
    {
        environment.RemoveService("AssetLoader");
        const int takenIndex = loader.FindIndex(AssetSound, "Taken");
        if (takenIndex >= 0)
            loader.SetAsset(AssetSound, takenIndex, nullptr);
        SetAppDirectory("");
    }

    XSoundSample* Sample(const std::string& name)
    {
        XAsset* asset = loader.GetAsset(AssetSound, name);
        return asset ? static_cast<XSoundSample*>(asset->GetResource("sound")) : nullptr;
    }

    ScratchDir dir{"sound-effects"};
    XAssetLoader loader;
    Brellik::Service::Environment environment;
    OtherAsset taken;
};
} // namespace

TEST_F(SoundEffectsTest, BuildsSoundAssetsAndGivesTheirSlotsBackOnRelease)
{
    LogCapture log;
    {
        LoadedPlugin<XSound> sound(kPlugin);
        ASSERT_NE(sound.Get(), nullptr);
        ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));

        EXPECT_NE(Sample("Beep"), nullptr);
        EXPECT_NE(Sample("Long"), nullptr) << "a backslash in the file name";
        // Unusable files leave an empty asset: there is an object, but no sound.
        for (const char* name : {"Broken", "Mp3InWav", "NoData", "Missing", "NoFile"})
        {
            SCOPED_TRACE(name);
            EXPECT_NE(loader.GetAsset(AssetSound, name), nullptr);
            EXPECT_EQ(Sample(name), nullptr);
            EXPECT_TRUE(log.Contains(std::string("Sound ") + name)) << "the error names the asset";
        }
        EXPECT_TRUE(log.Contains("missing.wav"));
        // Someone else's object stays.
        EXPECT_EQ(loader.GetAsset(AssetSound, "Taken"), &taken);

        sound->Release();
        for (const char* name : {"Beep", "Long", "Broken", "Missing", "NoFile"})
            EXPECT_EQ(loader.GetAsset(AssetSound, name), nullptr) << name;
        EXPECT_EQ(loader.GetAsset(AssetSound, "Taken"), &taken);

        // Initialise again (the frame reloads plug-ins): the objects come back.
        ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
        EXPECT_NE(Sample("Beep"), nullptr);
    }
    // Freed with the library: nothing of ours stays in the loader.
    EXPECT_EQ(loader.GetAsset(AssetSound, "Beep"), nullptr);
}

TEST_F(SoundEffectsTest, PlaysLoopsAndStopsOnTheMixer)
{
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
    const MixerProbe mixer = MixerProbe::Of(sound);
    ASSERT_TRUE(mixer.Complete());
    EXPECT_EQ(mixer.AllocateChannels(-1), 16);

    XSoundSample* steps = Sample("Long");
    XSoundSample* beep = Sample("Beep");
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(beep, nullptr);

    EXPECT_TRUE(sound->PlayLooping(steps));
    EXPECT_TRUE(sound->Play(steps));
    EXPECT_TRUE(sound->PlayAtVolume(beep, 50, 0, 0, 0));
    EXPECT_EQ(mixer.PlayingVolumes().size(), 3u);

    // Stop ends every instance of that sound only.
    sound->Stop(steps);
    const std::vector<int> left = mixer.PlayingVolumes();
    EXPECT_TRUE(left.empty() || left == std::vector<int>{64}) << "only the beep may still play";

    EXPECT_TRUE(sound->PlayLooping(steps));
    EXPECT_TRUE(sound->PlayLooping(steps));
    sound->StopAll();
    EXPECT_TRUE(mixer.PlayingVolumes().empty());

    // Null handles (a sound asset that is missing) do nothing.
    EXPECT_FALSE(sound->Play(nullptr));
    EXPECT_FALSE(sound->PlayLooping(nullptr));
    EXPECT_FALSE(sound->PlayAtVolume(nullptr, 100, 0, 0, 0));
    sound->Stop(nullptr);
    EXPECT_TRUE(mixer.PlayingVolumes().empty());

    // More sounds than channels: the extra ones are refused, nothing breaks.
    int started = 0;
    for (int i = 0; i < 20; ++i)
        started += sound->PlayLooping(steps) ? 1 : 0;
    EXPECT_EQ(started, 16);
    sound->StopAll();
}

TEST_F(SoundEffectsTest, VolumesAreClampedAndReachTheMixer)
{
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    // Set before initialise: the frame may do so, the device takes it on opening.
    sound->SetVolume(40, 1);
    ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
    const MixerProbe mixer = MixerProbe::Of(sound);
    ASSERT_TRUE(mixer.Complete());
    EXPECT_EQ(sound->GetVolume(1), 40);
    EXPECT_EQ(mixer.MasterVolume(-1), 40 * 128 / 100);

    struct
    {
        int set;
        int expected;
    } const effects[] = {{0, 0}, {100, 100}, {73, 73}, {-5, 0}, {250, 100}, {1000000, 100}};
    for (const auto& c : effects)
    {
        sound->SetVolume(c.set, 1);
        EXPECT_EQ(sound->GetVolume(1), c.expected) << c.set;
        EXPECT_EQ(mixer.MasterVolume(-1), c.expected * 128 / 100) << c.set;
    }
    // Only group 1 (the effects) is known.
    sound->SetVolume(10, 2);
    EXPECT_EQ(sound->GetVolume(1), 100);
    EXPECT_EQ(sound->GetVolume(2), 0);

    // A sound's own volume goes to its channel.
    XSoundSample* steps = Sample("Long");
    ASSERT_NE(steps, nullptr);
    struct
    {
        int set;
        int channelVolume;
    } const plays[] = {{100, 128}, {50, 64}, {0, 0}, {-20, 0}, {400, 128}};
    for (const auto& c : plays)
    {
        ASSERT_TRUE(sound->PlayAtVolume(steps, c.set, 0, 0, 0));
        EXPECT_EQ(mixer.PlayingVolumes(), std::vector<int>{c.channelVolume}) << c.set;
        sound->StopAll();
    }
    // A plain play is at full volume even on a channel used at a lower one before.
    ASSERT_TRUE(sound->Play(steps));
    EXPECT_EQ(mixer.PlayingVolumes(), std::vector<int>{128});
}

TEST_F(SoundEffectsTest, WithoutAnAudioDeviceInitialiseFailsAndNothingPlays)
{
    for (const char* driver : {"no-such-driver", "none"})
    {
        SCOPED_TRACE(driver);
        AudioDriverOverride noAudio(driver);
        LogCapture log;
        LoadedPlugin<XSound> sound(kPlugin);
        ASSERT_NE(sound.Get(), nullptr);
        EXPECT_FALSE(sound->Initialize(&environment, nullptr, 16));
        EXPECT_TRUE(log.Contains("SfxCore::Initialize"));
        // No objects were made, and the frame's Release after a failed start is harmless.
        EXPECT_EQ(loader.GetAsset(AssetSound, "Beep"), nullptr);
        EXPECT_FALSE(sound->Play(Sample("Beep")));
        sound->StopAll();
        sound->Release();
    }
}

TEST_F(SoundEffectsTest, WithoutAnAssetLoaderItStillPlays)
{
    environment.RemoveService("AssetLoader");
    LogCapture log;
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    EXPECT_TRUE(sound->Initialize(&environment, nullptr, 16));
    EXPECT_TRUE(log.Contains("SfxCore::Initialize No AssetLoader found"));
    EXPECT_EQ(loader.GetAsset(AssetSound, "Beep"), nullptr);
    // A bad channel count falls back to the usual number.
    sound->Release();
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, -3));
    EXPECT_EQ(MixerProbe::Of(sound).AllocateChannels(-1), 16);
}

TEST_F(SoundEffectsTest, OggEffects)
{
    dir.Write("sounds/tone.wav", MakeWav(1.0));
    if (!MakeOgg(dir, "sounds/tone.wav", "sounds/tone.ogg"))
        GTEST_SKIP() << "no Ogg encoder (vorbis-tools) installed";
    dir.Write("Ogg.AssetProject", std::string("<AssetProject><AssetGroup Type=\"Sound\">"
                                              "<Sound Name=\"Tone\" File=\"sounds/tone.ogg\"/>"
                                              "</AssetGroup></AssetProject>"));
    ASSERT_TRUE(loader.LoadProject(dir.Path("Ogg.AssetProject")));
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
    XSoundSample* tone = Sample("Tone");
    ASSERT_NE(tone, nullptr);
    const MixerProbe mixer = MixerProbe::Of(sound);
    ASSERT_TRUE(sound->PlayAtVolume(tone, 25, 0, 0, 0));
    EXPECT_EQ(mixer.PlayingVolumes(), std::vector<int>{32});
    sound->Stop(tone);
    EXPECT_TRUE(mixer.PlayingVolumes().empty());
}

// A compressed effect is decoded whole: one that would last minutes is refused.
TEST_F(SoundEffectsTest, OverlongOggEffectIsRefused)
{
    dir.Write("sounds/hum.wav", MakeWav(61.0, 50.0));
    if (!MakeOgg(dir, "sounds/hum.wav", "sounds/hum.ogg"))
        GTEST_SKIP() << "no Ogg encoder (vorbis-tools) installed";
    dir.Write("Ogg.AssetProject", std::string("<AssetProject><AssetGroup Type=\"Sound\">"
                                              "<Sound Name=\"Hum\" File=\"sounds/hum.ogg\"/>"
                                              "</AssetGroup></AssetProject>"));
    ASSERT_TRUE(loader.LoadProject(dir.Path("Ogg.AssetProject")));
    LogCapture log;
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
    EXPECT_NE(loader.GetAsset(AssetSound, "Hum"), nullptr);
    EXPECT_EQ(Sample("Hum"), nullptr);
    EXPECT_TRUE(log.Contains("Sound Hum: lasts 61 seconds"));
}

// The game's own asset project and sound files, when the build assembled them.
TEST_F(SoundEffectsTest, TheGamesSoundAssets)
{
    const std::string project = GameFolder() + "Vesk.AssetProject";
    if (!std::filesystem::exists(project))
        GTEST_SKIP() << "no assembled game folder";
    XAssetLoader gameLoader;
    ASSERT_TRUE(gameLoader.LoadProject(project));
    if (gameLoader.AssetCount(AssetSound) == 0)
        GTEST_SKIP() << "the game has no sounds yet";
    Brellik::Service::Environment gameEnvironment;
    gameEnvironment.SetService("AssetLoader", &gameLoader);
    SetAppDirectory(GameFolder());

    LogCapture log;
    LoadedPlugin<XSound> sound(kPlugin);
    ASSERT_NE(sound.Get(), nullptr);
    ASSERT_TRUE(sound->Initialize(&gameEnvironment, nullptr, 16));
    for (int i = 0; i < gameLoader.AssetCount(AssetSound); ++i)
    {
        const std::string name = gameLoader.GetAssetAttribute(AssetSound, i, "Name");
        const std::string file = gameLoader.GetAssetAttribute(AssetSound, i, "File");
        SCOPED_TRACE(name + " " + file);
        XAsset* asset = gameLoader.GetAssetAt(AssetSound, i);
        ASSERT_NE(asset, nullptr);
        if (std::filesystem::exists(GameFolder() + file))
        {
            auto* sample = static_cast<XSoundSample*>(asset->GetResource("Sound"));
            ASSERT_NE(sample, nullptr);
            EXPECT_TRUE(sound->Play(sample));
        }
        else
            EXPECT_TRUE(log.Contains(file));
    }
    sound->StopAll();
    sound->Release();
    gameEnvironment.RemoveService("AssetLoader");
}
