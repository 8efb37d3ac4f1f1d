// The real programs: gloamrun's start-up error path and a short scripted run, and
// setvar delivering into the settings registry of a game window.
#include "framework/CXFrameApp.h"
#include "framework/SettingsFile.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace
{
const std::string kGameFolder = std::string(VANTOR_BINARY_DIR) + "/game";
const std::string kToolsFolder = std::string(VANTOR_BINARY_DIR) + "/tools";

struct tRun
{
    int Status = -1; // exit status, or -1 when the program did not exit normally
    std::string Output;
    std::string Log; // what the program logged, for runs with the log viewer
};

// Runs a command through the shell with standard error joined to the output.
tRun RunCommand(const std::string& command)
{
    tRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.Output.append(buffer, count);
    int status = pclose(pipe);
#ifdef _WIN32
    run.Status = status;
#else
    if (WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
#endif
    return run;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// A private home and runtime folder for each test, so that runs in parallel and
// the user's own game never meet.
class ProgramRun : public testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "runs the programs through a POSIX shell (environment, timeout, quoting)";
#endif
        root = Platform::GetTempFolder() + "/vantor-run-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        home = root + "/home";
        runtime = root + "/run";
        Platform::CreateDirectory(root.c_str());
        Platform::CreateDirectory(home.c_str());
        Platform::CreateDirectory(runtime.c_str());
#ifndef _WIN32
        chmod(runtime.c_str(), 0700);
#endif
        userFolder = home + "/Brellik/Quorvane";
        Platform::CreateDirectory((home + "/Brellik").c_str());
        Platform::CreateDirectory(userFolder.c_str());
    }
    void TearDown() override { RunCommand("rm -rf '" + root + "'"); }

    std::string Environment() const
    {
        return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + home + "' XDG_RUNTIME_DIR='" +
               runtime + "' ";
    }

    // A program folder like the built one without one file: the program is copied
    // (it looks for everything beside itself), the rest is linked.
    std::string ProgramFolderWithout(const std::string& missing) const
    {
        const std::string folder = root + "/without-" + missing;
        RunCommand("mkdir -p '" + folder + "' && ln -s '" + kGameFolder + "'/* '" + folder + "/' && rm '" +
                   folder + "/gloamrun' '" + folder + "/" + missing + "' && cp '" + kGameFolder +
                   "/gloamrun' '" + folder + "/'");
        return folder;
    }

    // Runs the command with the log viewer listening in the private runtime folder.
    tRun RunLogged(const std::string& command) const
    {
        const std::string trace = root + "/trace.txt";
        const std::string socket = runtime + "/TraceSink V2";
        tRun run = RunCommand("(" + Environment() + "'" + kToolsFolder + "/tracesink' > '" + trace +
                              "' & sink=$!; " + "for i in $(seq 200); do [ -S '" + socket +
                              "' ] && break; sleep 0.05; done; " + Environment() + command +
                              "; status=$?; kill -INT $sink; wait $sink; exit $status)");
        FILE* file = std::fopen(trace.c_str(), "rb");
        if (file)
        {
            char buffer[4096];
            size_t count = 0;
            while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                run.Log.append(buffer, count);
            std::fclose(file);
        }
        return run;
    }

    std::string root, home, runtime, userFolder;
};
} // namespace

TEST_F(ProgramRun, MissingRendererOrInputShowsTheErrorAndReportsNoFalseLeaks)
{
    ASSERT_TRUE(Exists(kGameFolder + "/gloamrun"));
    ASSERT_TRUE(Exists(kToolsFolder + "/tracesink"));
    for (const char* missing : {"GfxCore.so", "CtlCore.so"})
    {
        SCOPED_TRACE(missing);
        const std::string folder = ProgramFolderWithout(missing);
        tRun run = RunLogged("timeout 60 '" + folder + "/gloamrun' /frametime:0.05 /frames:5");
        EXPECT_NE(run.Status, 0) << run.Output;
        EXPECT_NE(run.Status, 124) << "gloamrun hung";
        EXPECT_NE(run.Output.find("An error occurred. Please rerun the setup."), std::string::npos)
            << run.Output;
        EXPECT_NE(run.Output.find("Initialisation Error!"), std::string::npos) << run.Output;
        // The assets of the plug-ins that did load are theirs to free, not leaks.
        EXPECT_EQ(run.Log.find("is still allocated"), std::string::npos) << run.Log;
    }
}

TEST_F(ProgramRun, AStoredLibraryThatDoesNotLoadFallsBackToTheDefault)
{
    if (!Exists(kGameFolder + "/GfxCore.so") || !Exists(kGameFolder + "/CtlCore.so"))
        GTEST_SKIP() << "no renderer and input plug-ins in " << kGameFolder;
    ASSERT_TRUE(Exists(kToolsFolder + "/tracesink"));
    const std::string path = userFolder + "/vantor.cfg";
    Brellik::Gamebase::tFrameSettings settings;
    settings.RendererLibrary = "NoSuchRenderer.dll";
    settings.InputLibrary = "NoSuchInput.dll";
    ASSERT_TRUE(Brellik::Gamebase::SaveSettingsFile(path, settings));

    tRun run = RunLogged("timeout 120 '" + kGameFolder + "/gloamrun' /frametime:0.05 /frames:5");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Log.find("[Warning]Framework::InitPlugins the stored renderer library NoSuchRenderer.dll"),
              std::string::npos)
        << run.Log;
    EXPECT_NE(run.Log.find("the stored input library NoSuchInput.dll"), std::string::npos) << run.Log;
    // Written back with the default names: the next start needs no fall-back.
    Brellik::Gamebase::tFrameSettings written;
    ASSERT_TRUE(Brellik::Gamebase::LoadSettingsFile(path, written, nullptr));
    EXPECT_EQ(written.RendererLibrary, "");
    EXPECT_EQ(written.InputLibrary, "");
}

TEST_F(ProgramRun, ScriptedRunEndsCleanlyAndWritesTheSettings)
{
    if (!Exists(kGameFolder + "/GfxCore.so") || !Exists(kGameFolder + "/CtlCore.so"))
        GTEST_SKIP() << "no renderer and input plug-ins in " << kGameFolder;
    tRun run =
        RunCommand(Environment() + "timeout 120 '" + kGameFolder + "/gloamrun' /frametime:0.05 /frames:40");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(Exists(userFolder + "/vantor.cfg"));
}

namespace
{
class WindowApp : public Brellik::Gamebase::CXFrameApp
{
public:
    void UpdateFrame(float) override {}
};
} // namespace

TEST_F(ProgramRun, SetvarDeliversIntoTheGamesRegistry)
{
    ASSERT_TRUE(Exists(kToolsFolder + "/setvar"));
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string setvar = Environment() + "'" + kToolsFolder + "/setvar' ";

    tRun none = RunCommand(setvar + "FX.Volume=40");
    EXPECT_EQ(none.Status, 1) << none.Output;
    EXPECT_NE(none.Output.find("not running"), std::string::npos);
    EXPECT_EQ(RunCommand(setvar).Status, 2);
    EXPECT_EQ(RunCommand(setvar + "NoEqualsSign").Status, 2);

    WindowApp app;
    ASSERT_TRUE(app.CreateMainWindow());
    auto pending = std::async(std::launch::async,
                              [&] { return RunCommand(setvar + "FX.Volume=40 'Player Name=Ann Example'"); });
    Platform::tMsg msg;
    while (pending.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        if (Platform::WaitMessage(msg, 20))
            Platform::DispatchMessage(msg);
    tRun run = pending.get();
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(app.GetValue("FX.Volume"), "40");
    EXPECT_EQ(app.Settings().FXVolume, 40);
    EXPECT_EQ(app.GetValue("Player Name"), "Ann Example");
    Platform::DestroyWindow(app.MainWindow().m_hWnd);
    Platform::FlushMessages();
}
