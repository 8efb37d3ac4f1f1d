// The sound effects and music plug-ins loaded by the frame itself: with an audio
// device they are registered and follow the volume settings; without one the frame
// falls back to the silent objects and the game goes on.
#include "SoundTestSupport.h"
#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XMusic.h"
#include "interfaces/XNullMusic.h"
#include "interfaces/XNullSound.h"
#include "interfaces/XSound.h"

#include <gtest/gtest.h>

using namespace SoundTest;

namespace
{
class FrameApp : public Brellik::Gamebase::CXFrameApp
{
public:
    void UpdateFrame(float) override {}
};

bool AudioPluginsPresent()
{
    return PluginPresent("SfxCore.dll") && PluginPresent("TuneCore.dll");
}
} // namespace

TEST(SoundFrameTest, TheFrameRegistersTheAudioPluginsAndPassesVolumesOn)
{
    if (!AudioPluginsPresent())
        GTEST_SKIP() << "audio plug-ins not built";
    UseDummyAudio();
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    FrameApp app;
    XSound* sound = app.LoadSound(PluginPath("SfxCore.dll").c_str());
    XMusic* music = app.LoadMusic(PluginPath("TuneCore.dll").c_str());
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(app.Sound(), sound);
    EXPECT_EQ(app.Music(), music);
    EXPECT_EQ(environment.GetService("Sound"), static_cast<Brellik::IService*>(sound));
    EXPECT_EQ(environment.GetService("Music"), static_cast<Brellik::IService*>(music));

    app.SetValue("FX.Volume", "40");
    app.SetValue("Music.Volume", "120");
    EXPECT_EQ(sound->GetVolume(1), 40);
    EXPECT_EQ(music->GetVolume(), 100);

    // The game loads the music library a second time for the menu music.
    music = app.LoadMusic(PluginPath("TuneCore.dll").c_str());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(environment.GetService("Music"), static_cast<Brellik::IService*>(music));

    app.FreePlugins();
    EXPECT_EQ(environment.GetService("Sound"), nullptr);
    EXPECT_EQ(environment.GetService("Music"), nullptr);
}

TEST(SoundFrameTest, WithoutAudioTheSilentObjectsTakeOver)
{
    if (!AudioPluginsPresent())
        GTEST_SKIP() << "audio plug-ins not built";
    AudioDriverOverride noAudio("no-such-driver");
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    FrameApp app;
    EXPECT_EQ(app.LoadSound(PluginPath("SfxCore.dll").c_str()), nullptr);
    EXPECT_EQ(app.LoadMusic(PluginPath("TuneCore.dll").c_str()), nullptr);
    EXPECT_EQ(app.Sound(), &XNullSound::Instance());
    EXPECT_EQ(app.Music(), &XNullMusic::Instance());
    EXPECT_EQ(environment.GetService("Sound"), nullptr);
    EXPECT_EQ(environment.GetService("Music"), nullptr);
    // The game's calls go to the silent objects and succeed.
    EXPECT_TRUE(app.Sound()->Play(nullptr));
    app.SetValue("FX.Volume", "40");
    EXPECT_EQ(app.Sound()->GetVolume(1), 0);
    app.FreePlugins();
}
