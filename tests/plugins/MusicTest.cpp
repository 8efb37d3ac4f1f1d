// TuneCore, the music plug-in: opening, looping and volume through SDL_mixer (read
// back from the mixer), bad files, a machine without audio, and sharing the one
// audio device with the sound effects plug-in.
#include "SoundTestSupport.h"
#include "assets/XAssetLoader.h"
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "interfaces/XMusic.h"
#include "interfaces/XSound.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace SoundTest;

namespace
{
constexpr const char* kPlugin = "TuneCore.dll";

class MusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PluginPresent(kPlugin))
            GTEST_SKIP() << "TuneCore.so not built";
        // The dummy audio driver lets Initialize open a device on machines without sound hardware.
        UseDummyAudio();
        dir.Write("sounds/tune.wav", MakeWav(2.0, 220.0));
        // This file starts like an Ogg stream but holds no valid Ogg data, so opening it must fail
        // after the header looks right.
        dir.Write("sounds/garbage.ogg", std::string("OggS but not really an Ogg stream at all"));
        dir.Write("sounds/empty.ogg", std::string());
        // Relative names passed to Open resolve against this folder; TearDown clears it again.
        SetAppDirectory(dir.Folder());
    }
    void TearDown() override { SetAppDirectory(""); }

    ScratchDir dir{"music"};
};
} // namespace

TEST_F(MusicTest, OpensAndLoopsMusicAndSetsItsVolume)
{
    LoadedPlugin<XMusic> music(kPlugin);
    ASSERT_NE(music.Get(), nullptr);
    // The volume is set before Initialize, and the mixer must show it once the device is open.
    music->SetVolume(30);
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    const MixerProbe mixer = MixerProbe::Of(music);
    ASSERT_TRUE(mixer.Complete());
    // Passing -1 to SDL_mixer's volume call only reads the value. The plug-in scales 0..100 to the
    // mixer's 0..128 with integer division, so 30 gives 3840/100 = 38.
    EXPECT_EQ(mixer.VolumeMusic(-1), 30 * 128 / 100);

    // Play needs an open piece, so it fails after Initialize alone.
    EXPECT_FALSE(music->Play(1)) << "nothing open yet";
    // Relative names lie in the program folder, as "sounds/Murkvale.ogg" does.
    ASSERT_TRUE(music->Open("sounds/tune.wav"));
    ASSERT_TRUE(music->Play(1));
    EXPECT_EQ(mixer.PlayingMusic(), 1);
    EXPECT_EQ(mixer.VolumeMusic(-1), 30 * 128 / 100) << "starting keeps the volume";

    // Each row gives a requested volume and the clamped value read back. Anything below 0 becomes
    // 0 and anything above 100 becomes 100; the mixer then gets expected*128/100, for example 55
    // gives 70 and 100 gives 128.
    struct
    {
        int set;
        int expected;
    } const volumes[] = {{100, 100}, {0, 0}, {55, 55}, {-1, 0}, {101, 100}, {-2147483647, 0}};
    for (const auto& c : volumes)
    {
        music->SetVolume(c.set);
        EXPECT_EQ(music->GetVolume(), c.expected) << c.set;
        EXPECT_EQ(mixer.VolumeMusic(-1), c.expected * 128 / 100) << c.set;
    }

    // Opening another piece stops the first; a second Play of the same piece is fine.
    ASSERT_TRUE(music->Open(dir.Path("sounds/tune.wav").c_str())) << "an absolute name";
    // Opening succeeds even while music plays, and the mixer shows nothing playing right after it.
    EXPECT_EQ(mixer.PlayingMusic(), 0);
    EXPECT_TRUE(music->Play(0));
    EXPECT_TRUE(music->Play(1));
    EXPECT_EQ(mixer.PlayingMusic(), 1);

    // Release halts the mixer's music, and Play fails until the plug-in is initialised again.
    music->Release();
    EXPECT_EQ(mixer.PlayingMusic(), 0);
    EXPECT_FALSE(music->Play(1)) << "released";
}

TEST_F(MusicTest, UnusableFilesAreReportedAndLeaveNothingOpen)
{
    LoadedPlugin<XMusic> music(kPlugin);
    ASSERT_NE(music.Get(), nullptr);
    // Open before Initialize is refused, even for a valid file.
    EXPECT_FALSE(music->Open("sounds/tune.wav")) << "not initialised";
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    ASSERT_TRUE(music->Open("sounds/tune.wav"));

    struct
    {
        const char* name;
        const char* logged;
    } const cases[] = {
        {"sounds/missing.ogg", "missing.ogg"},
        {"sounds/garbage.ogg", "garbage.ogg"},
        {"sounds/empty.ogg", "empty.ogg"},
        {"sounds", "sounds"}, // a folder
        {"", "TuneCore::Open"},
    };
    // Each bad name must fail and log a message naming the file. For the empty name the message
    // names the method instead. Only the first round has a piece open beforehand, so that round
    // checks that a failed Open also closes it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(music->Open(c.name));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(music->Play(1)) << "the earlier piece is closed too";
    }
    // A null name is refused like the others.
    EXPECT_FALSE(music->Open(nullptr));
}

TEST_F(MusicTest, WithoutAnAudioDeviceInitialiseFails)
{
    // The override names a driver that cannot be opened, so the device never opens and every later
    // call fails.
    AudioDriverOverride noAudio("no-such-driver");
    LogCapture log;
    LoadedPlugin<XMusic> music(kPlugin);
    ASSERT_NE(music.Get(), nullptr);
    EXPECT_FALSE(music->Initialize(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("TuneCore::Initialize"));
    EXPECT_FALSE(music->Open("sounds/tune.wav"));
    EXPECT_FALSE(music->Play(1));
    music->Release();
}

// The game opens effects first and reloads the music library later: neither may
// stop or reopen what the other plays.
TEST_F(MusicTest, SharesTheAudioDeviceWithTheSoundEffects)
{
    if (!PluginPresent("SfxCore.dll"))
        GTEST_SKIP() << "SfxCore.so not built";
    dir.Write("sounds/steps.wav", MakeWav(1.0));
    dir.Write("Test.AssetProject", std::string("<AssetProject><AssetGroup Type=\"Sound\">"
                                               "<Sound Name=\"Steps\" File=\"sounds/steps.wav\"/>"
                                               "</AssetGroup></AssetProject>"));
    Vantor::Asset::XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProject(dir.Path("Test.AssetProject")));
    Brellik::Service::Environment environment;
    environment.SetService("AssetLoader", &loader);

    LoadedPlugin<XSound> sound("SfxCore.dll");
    ASSERT_NE(sound.Get(), nullptr);
    ASSERT_TRUE(sound->Initialize(&environment, nullptr, 16));
    // The probe reads the mixer through the effects plug-in, so the music's state is checked on
    // the one shared device.
    const MixerProbe mixer = MixerProbe::Of(sound);
    ASSERT_TRUE(mixer.Complete());
    auto* steps =
        static_cast<XSoundSample*>(loader.GetAsset(Vantor::Asset::AssetSound, "Steps")->GetResource("Sound"));
    ASSERT_TRUE(sound->PlayLooping(steps));

    // Each round loads and initialises a fresh music library on the device the effects already
    // hold. The library is freed at the end of the round, so the second round checks that
    // reloading neither closes nor reopens the device.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        LoadedPlugin<XMusic> music(kPlugin);
        ASSERT_NE(music.Get(), nullptr);
        ASSERT_TRUE(music->Initialize(&environment, nullptr));
        ASSERT_TRUE(music->Open("sounds/tune.wav"));
        ASSERT_TRUE(music->Play(1));
        EXPECT_EQ(mixer.PlayingMusic(), 1);
        // Only channel volumes are listed, so the single entry is the looping steps, not the
        // music.
        EXPECT_EQ(mixer.PlayingVolumes().size(), 1u) << "the looping steps go on";
    }
    // Freeing the music library stopped the music, but the effects channel kept playing.
    EXPECT_EQ(mixer.PlayingMusic(), 0) << "released with its library";
    EXPECT_EQ(mixer.PlayingVolumes().size(), 1u) << "the effects still play";
    sound->Release();
}

TEST_F(MusicTest, OggMusic)
{
    // The Ogg copy is encoded from the WAV; without an encoder the test is skipped.
    if (!MakeOgg(dir, "sounds/tune.wav", "sounds/tune.ogg"))
        GTEST_SKIP() << "no Ogg encoder (vorbis-tools) installed";
    LoadedPlugin<XMusic> music(kPlugin);
    ASSERT_NE(music.Get(), nullptr);
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    ASSERT_TRUE(music->Open("sounds/tune.ogg"));
    ASSERT_TRUE(music->Play(1));
    EXPECT_EQ(MixerProbe::Of(music).PlayingMusic(), 1);
}

// The game's menu music, when the build assembled the program folder with it.
TEST_F(MusicTest, TheGamesMenuMusic)
{
    if (!std::filesystem::exists(GameFolder() + "sounds/Murkvale.ogg"))
        GTEST_SKIP() << "no sounds/Murkvale.ogg in the program folder";
    // The relative name below now resolves inside the game folder instead of the scratch folder.
    SetAppDirectory(GameFolder());
    LoadedPlugin<XMusic> music(kPlugin);
    ASSERT_NE(music.Get(), nullptr);
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    ASSERT_TRUE(music->Open("sounds/Murkvale.ogg"));
    ASSERT_TRUE(music->Play(1));
    EXPECT_EQ(MixerProbe::Of(music).PlayingMusic(), 1);
}
