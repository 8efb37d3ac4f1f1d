// Plug-in loading with small test libraries compiled by the system compiler when
// the suite starts: a library without "GetInterface", one whose GetInterface gives
// null, and sound and music libraries whose initialisation fails or succeeds.
#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XMusic.h"
#include "interfaces/XNullMusic.h"
#include "interfaces/XNullSound.h"
#include "interfaces/XSound.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using Brellik::Gamebase::CXFrameApp;
using Brellik::Gamebase::tXFrameEvent;

namespace
{
// One source, several libraries: PLUGIN_KIND picks what GetInterface offers.
constexpr const char* kPluginSource = R"(
#include "interfaces/PluginExport.h"
#include "interfaces/XMusic.h"
#include "interfaces/XSound.h"

static int releases = 0;
extern "C" VANTOR_PLUGIN_EXPORT int ReleaseCount() { return releases; }

#if PLUGIN_KIND == 1
extern "C" VANTOR_PLUGIN_EXPORT int NotTheInterface() { return 1; }
#elif PLUGIN_KIND == 2
extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface() { return nullptr; }
#elif PLUGIN_KIND == 3
class TestMusic : public XMusic
{
public:
    bool Initialize(Brellik::IEnvironment*, void*) override { return INIT_RESULT; }
    void Release() override { ++releases; }
    void SetVolume(int v) override { volume = v; }
    int GetVolume() override { return volume; }
    bool Open(const char*) override { return true; }
    bool Play(int) override { return true; }
    int volume = 0;
};
static TestMusic music;
extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface() { return static_cast<XMusic*>(&music); }
#elif PLUGIN_KIND == 4
class TestSound : public XSound
{
public:
    bool Initialize(Brellik::IEnvironment*, void*, int channels) override { return INIT_RESULT && channels == 16; }
    void Release() override { ++releases; }
    void SetVolume(int v, int) override { volume = v; }
    int GetVolume(int) override { return volume; }
    bool Play(XSoundSample*) override { return true; }
    bool PlayLooping(XSoundSample*) override { return true; }
    bool PlayAtVolume(XSoundSample*, int, int, int, int) override { return true; }
    void Stop(XSoundSample*) override {}
    void StopAll() override {}
    int volume = 0;
};
static TestSound sound;
extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface() { return static_cast<XSound*>(&sound); }
#endif
)";

// Describes one test library to build. Name becomes its file name, Kind is passed as PLUGIN_KIND
// and InitResult as INIT_RESULT to the shared source.
struct tPluginBuild
{
    const char* Name;
    int Kind;
    bool InitResult;
};
// Six libraries are built from one source. Kinds 1 and 2 offer no usable interface, kind 3 is a
// music and kind 4 is a sound. Kinds 3 and 4 are each built twice: once with Initialize succeeding
// and once with it failing.
constexpr tPluginBuild kPlugins[] = {
    {"NoInterface", 1, true}, {"NullInterface", 2, true}, {"GoodMusic", 3, true},
    {"BadMusic", 3, false},   {"GoodSound", 4, true},     {"BadSound", 4, false},
};

// Records the type of every frame event it processes, then hands the event to the base. Events
// fills only after the app is added as its own listener.
class TestApp : public CXFrameApp
{
public:
    void UpdateFrame(float) override {}
    bool ProcessEvent(const tXFrameEvent& event) override
    {
        Events.push_back(event.Type);
        return CXFrameApp::ProcessEvent(event);
    }
    using CXFrameApp::ProcessEvent;
    std::vector<int> Events;
};

class PluginLoading : public testing::Test
{
protected:
    // Builds all libraries once for the whole suite. A failed build does not stop the loop, so
    // every build is attempted, and buildFailure records whether any of them failed.
    static void SetUpTestSuite()
    {
#ifdef _WIN32
        return; // see SetUp
#endif
        // The process id in the folder name keeps concurrent runs from sharing or deleting each
        // other's files.
        folder = Platform::GetTempFolder() + "/vantor-plugins-" + std::to_string(getpid());
        Platform::CreateDirectory(folder.c_str());
        std::string source = folder + "/plugin.cpp";
        std::ofstream(source) << kPluginSource;
        // Each library compiles against the engine's source headers and links against the engine
        // library in the build's game folder.
        std::string srcRoot = std::string(VANTOR_TEST_DATA) + "/../../src";
        std::string libFolder = std::string(VANTOR_BINARY_DIR) + "/game";
        for (const tPluginBuild& plugin : kPlugins)
        {
            // A 32-bit test program loads 32-bit plug-ins only.
            std::string command = std::string("c++ -std=c++20 -shared -fPIC") + (sizeof(void*) == 4 ? " -m32" : "") +
                                  " -o '" + folder + "/" + plugin.Name +
                                  ".so' '" + source + "' -I'" + srcRoot +
                                  "' -DPLUGIN_KIND=" + std::to_string(plugin.Kind) +
                                  " -DINIT_RESULT=" + (plugin.InitResult ? "true" : "false") + " -L'" +
                                  libFolder + "' -lvantor 2>&1";
            // "2>&1" merges the compiler's messages into its normal output. Only the exit code
            // decides whether a build failed.
            buildFailure = buildFailure || std::system(command.c_str()) != 0;
        }
    }
    // The built libraries and the source file are removed first, because rmdir only succeeds on an
    // empty folder.
    static void TearDownTestSuite()
    {
#ifdef _WIN32
        return;
#endif
        for (const tPluginBuild& plugin : kPlugins)
            std::remove((folder + "/" + plugin.Name + ".so").c_str());
        std::remove((folder + "/plugin.cpp").c_str());
        rmdir(folder.c_str());
    }
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "the test plug-ins are compiled by the host's C++ compiler while the test runs";
#endif
        // Stops each test at once if any library failed to build, instead of letting it report
        // misleading load failures later.
        ASSERT_FALSE(buildFailure) << "the test plug-ins did not compile";
    }

    // The stored form of a name, as the settings file keeps it.
    static std::string Dll(const char* name)
    {
        // The files on disk end in ".so", but every load in these tests goes through this ".dll"
        // form. The tests therefore rely on the platform layer resolving it to the built library.
        return folder + "/" + name + ".dll";
    }
    // Keeps a library loaded for the test, so that its release counter survives
    // the frame freeing it.
    struct tHeld
    {
        explicit tHeld(const char* name) : Library(Platform::LoadLibrary(Dll(name).c_str())) {}
        ~tHeld() { Platform::FreeLibrary(Library); }
        int Releases() const
        {
            // ReleaseCount is looked up by its C name. -1 means the library or the symbol was not
            // found, which is different from zero releases.
            auto count = reinterpret_cast<int (*)()>(Platform::GetProcAddress(Library, "ReleaseCount"));
            return count ? count() : -1;
        }
        Platform::LibraryHandle Library;
    };
    static Brellik::IService* Service(const char* name)
    {
        // Looks the name up in the global environment, where the frame registers the plug-ins it
        // loads.
        return Brellik::GetEnvironment().GetService(name);
    }

    static inline std::string folder;
    static inline bool buildFailure = false;
};
} // namespace

TEST_F(PluginLoading, RendererWithoutInterfaceLeavesNoRendererButAnnouncesIt)
{
    // A library without GetInterface, one whose GetInterface returns null, and a file that does
    // not exist all behave the same way. LoadRenderer returns true for each, leaves no renderer
    // and no service, and sends exactly one FrameRendererChanged.
    for (const char* name : {"NoInterface", "NullInterface", "Missing"})
    {
        TestApp app;
        app.AddListener(&app);
        EXPECT_TRUE(app.LoadRenderer(Dll(name).c_str())) << name;
        EXPECT_EQ(app.Renderer(), nullptr) << name;
        EXPECT_EQ(Service("Renderer"), nullptr) << name;
        EXPECT_EQ(app.Events, std::vector<int>{Brellik::Gamebase::FrameRendererChanged}) << name;
        app.Events.clear();
        // A null name makes LoadRenderer return false, yet it still announces the change once.
        EXPECT_FALSE(app.LoadRenderer(nullptr));
        EXPECT_EQ(app.Events, std::vector<int>{Brellik::Gamebase::FrameRendererChanged});
        app.RemoveListener(&app);
    }
}

TEST_F(PluginLoading, MusicFallsBackToSilenceWhenItCannotStart)
{
    TestApp app;
    app.AddListener(&app);
    // Both libraries are held open so their release counters can still be read after the frame
    // frees them.
    tHeld bad("BadMusic"), good("GoodMusic");
    EXPECT_EQ(app.LoadMusic(Dll("BadMusic").c_str()), nullptr);
    EXPECT_EQ(app.Music(), &XNullMusic::Instance());
    EXPECT_EQ(Service("Music"), nullptr);
    // A music whose Initialize fails is released once before the silent music replaces it. The
    // silent music is not registered as "Music".
    EXPECT_EQ(bad.Releases(), 1);
    EXPECT_EQ(app.LoadMusic(Dll("NoInterface").c_str()), nullptr);
    EXPECT_EQ(app.Music(), &XNullMusic::Instance());
    EXPECT_TRUE(app.Events.empty()); // the silent music is installed without an event

    // A working music is installed, registered as "Music" and announced with a single
    // FrameMusicChanged.
    XMusic* music = app.LoadMusic(Dll("GoodMusic").c_str());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(app.Music(), music);
    EXPECT_EQ(Service("Music"), music);
    EXPECT_EQ(app.Events, std::vector<int>{Brellik::Gamebase::FrameMusicChanged});

    app.SetValue("Music.Volume", "33"); // the registry listener passes it on
    EXPECT_EQ(music->GetVolume(), 33);

    EXPECT_EQ(good.Releases(), 0);
    // FreePlugins unregisters the music and calls its Release exactly once; the counter goes from
    // 0 to 1.
    app.FreePlugins();
    EXPECT_EQ(Service("Music"), nullptr);
    EXPECT_EQ(good.Releases(), 1);
    app.RemoveListener(&app);
}

TEST_F(PluginLoading, SoundFallsBackToSilenceAndIsNeverRegisteredThen)
{
    TestApp app;
    app.AddListener(&app);
    // Unlike music, a sound whose Initialize fails still sends FrameSoundChanged while falling
    // back to the silent sound.
    EXPECT_EQ(app.LoadSound(Dll("BadSound").c_str()), nullptr);
    EXPECT_EQ(app.Sound(), &XNullSound::Instance());
    EXPECT_EQ(Service("Sound"), nullptr);
    EXPECT_EQ(app.Events, std::vector<int>{Brellik::Gamebase::FrameSoundChanged});

    XSound* sound = app.LoadSound(Dll("GoodSound").c_str());
    ASSERT_NE(sound, nullptr);
    // The registry holds the sound's Service base, so the XSound pointer is cast to that base
    // before comparing.
    EXPECT_EQ(Service("Sound"), static_cast<Brellik::Service::Service*>(sound));
    app.SetValue("FX.Volume", "40");
    EXPECT_EQ(sound->GetVolume(1), 40);
    app.FreePlugins();
    EXPECT_EQ(Service("Sound"), nullptr);
    // After FreePlugins the sound is null, not the silent sound.
    EXPECT_EQ(app.Sound(), nullptr);
    app.RemoveListener(&app);
}

TEST_F(PluginLoading, MissingRendererOrInputStopsStartUpWithTheErrorBox)
{
    TestApp app;
    // Start-up needs both a renderer and an input. Here the renderer library has no GetInterface
    // and the input library is missing, while sound and music are missing too.
    app.Settings().RendererLibrary = Dll("NoInterface");
    app.Settings().InputLibrary = Dll("Missing");
    app.Settings().SoundLibrary = Dll("Missing");
    app.Settings().MusicLibrary = Dll("Missing");
    // The command line is parsed before InitPlugins so that the display fields reflect "-f" and
    // "-w".
    app.SetCommandLine("gloamrun -f -w");
    app.ParseCommandLine();
    // The error box text goes to stderr and is captured here so it can be checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitPlugins());
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("An error occurred. Please rerun the setup."), std::string::npos) << output;
    EXPECT_NE(output.find("Initialisation Error!"), std::string::npos);
    EXPECT_FALSE(app.GetRenderFrame().Fullscreen); // "-w" after "-f" wins
    EXPECT_EQ(app.GetRenderFrame().Width, 640);    // the default display without a window
    // Sound and music still fall back to silence after the failed start-up, while input stays
    // null.
    EXPECT_EQ(app.Sound(), &XNullSound::Instance());
    EXPECT_EQ(app.Music(), &XNullMusic::Instance());
    EXPECT_EQ(app.Input(), nullptr);
    app.FreePlugins();
}
