// The real programs: gloamrun's start-up error path and a short scripted run, and
// setvar delivering into the settings registry of a game window.
#include "common/DataHome.h"
#include "framework/CXFrameApp.h"
#include "framework/SettingsFile.h"
#include "common/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/LocalSocket.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using TestSupport::RunProgram;
using TestSupport::tEnvironment;
using TestSupport::tProgramRun;

namespace
{
#ifdef _WIN32
const std::string kExe = ".exe";
const std::string kPlugin = ".dll";
#else
const std::string kExe = "";
const std::string kPlugin = ".so";
#endif
// The built program folder, which holds gloamrun beside its renderer and input plug-ins.
const std::string kGameFolder = std::string(VANTOR_BINARY_DIR) + "/game";
const std::string kToolsFolder = std::string(VANTOR_BINARY_DIR) + "/tools";
const std::string kProgram = "gloamrun" + kExe;
// Name of the local listener that the tracesink tool opens; RunLogged waits for it so the
// program's first log lines already have a receiver.
constexpr const char* kViewerName = "TraceSink V2";

std::string Tool(const std::string& name)
{
    return kToolsFolder + "/" + name + kExe;
}

// The error_code overload returns false for an unreadable path instead of throwing, so a missing
// build shows up as a failed assertion.
bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

// A file of the program folder in a replica: POSIX links it; Windows copies it
// (links there need rights a test cannot count on).
void Replicate(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    fs::copy_file(from, to);
#else
    fs::create_symlink(from, to);
#endif
}

// A private home and runtime folder for each test, so that runs in parallel and
// the user's own game never meet.
class ProgramRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep two test processes, or two tests of one
        // process, out of each other's folders.
        root = Platform::GetTempFolder() + "/vantor-run-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        home = root + "/home";
        runtime = root + "/run";
        // The private place where the program keeps its user files, such as vantor.cfg; it is
        // derived from the private home and not from the user's real one.
        userFolder = DataFolderUnder(home) + "/Brellik/Quorvane";
        fs::create_directories(fs::path(runtime));
        fs::create_directories(fs::path(userFolder));
#ifndef _WIN32
        // A runtime folder is expected to be private to its user (mode 0700), so it is narrowed
        // before any child looks into it.
        chmod(runtime.c_str(), 0700);
#endif
        // This process finds the viewer and the game where its children put them.
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload keeps a half-removed tree from throwing during teardown.
        fs::remove_all(fs::path(root), error);
    }

    tEnvironment Environment() const
    {
        // Every child gets the private home and runtime folder, whatever this process's own
        // environment holds.
        tEnvironment environment = {{kDataHomeVariable, home}, {"XDG_RUNTIME_DIR", runtime}};
#ifndef _WIN32
        // Windows draws into its real window (the test's environment picks the renderer).
        environment.insert(environment.end(), {{"SDL_VIDEODRIVER", "dummy"}, { "SDL_AUDIODRIVER", "dummy" }});
#endif
        return environment;
    }

    // A program folder like the built one without one file; the program is a copy
    // (it looks for everything beside itself).
    std::string ProgramFolderWithout(const std::string& missing) const
    {
        // One folder per missing file name, so the two rounds of the first test build separate
        // replicas.
        const fs::path folder = fs::path(root) / ("without-" + missing);
        const fs::path game(kGameFolder);
        fs::create_directories(folder);
        // The walk yields each directory before its contents, so the create_directories branch has
        // always run before a file inside that directory is linked or copied.
        for (auto entry = fs::recursive_directory_iterator(game); entry != fs::recursive_directory_iterator();
             ++entry)
        {
            // The same relative path under the replica, e.g. game/data/x.dat becomes
            // without-GfxCore.so/data/x.dat.
            const fs::path target = folder / fs::relative(entry->path(), game);
            if (entry->is_directory())
                fs::create_directories(target);
            else if (entry->path().filename() == kProgram)
                fs::copy_file(entry->path(), target);
            else if (entry->path().filename() != missing)
                Replicate(entry->path(), target);
        }
        return folder.string();
    }

    struct tLoggedRun : tProgramRun
    {
        std::string Log; // what the log viewer printed meanwhile
    };

    // Runs the command with the log viewer listening.
    tLoggedRun RunLogged(const std::vector<std::string>& command, int timeoutMs) const
    {
        // The sink's output goes to this file; it is read back only after the sink is stopped.
        const std::string trace = root + "/trace.txt";
        TestSupport::ChildProcess sink;
        EXPECT_TRUE(sink.Start({Tool("tracesink")}, Environment(), trace)) << sink.Error();
        int exitCode = 0;
        // Polls every 50 ms for at most 200 rounds (10 s), and stops early once the listener may
        // exist or the sink has already exited (Wait with 0 returns at once); after the limit the
        // program is run anyway.
        for (int i = 0; i < 200 && !Platform::LocalListenerMayExist(kViewerName) && !sink.Wait(0, &exitCode);
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tLoggedRun run;
        // Fills only the tProgramRun part, leaving Log for the trace read after the run.
        static_cast<tProgramRun&>(run) = RunProgram(command, Environment(), timeoutMs);
        // The sink is stopped first, so the trace file holds everything it printed while the
        // program ran.
        sink.Stop();
        run.Log = TestSupport::ReadWholeFile(trace);
        return run;
    }

    // root holds everything a test creates and is removed whole in TearDown; home, runtime and
    // userFolder lie inside it.
    std::string root, home, runtime, userFolder;
};
} // namespace

TEST_F(ProgramRun, MissingRendererOrInputShowsTheErrorAndReportsNoFalseLeaks)
{
    ASSERT_TRUE(Exists(kGameFolder + "/" + kProgram));
    ASSERT_TRUE(Exists(Tool("tracesink")));
    for (const std::string& missing : {"GfxCore" + kPlugin, "CtlCore" + kPlugin})
    {
        SCOPED_TRACE(missing);
        // A replica of the program folder that lacks just this plug-in; the other plug-in still
        // loads, which is what the leak check below relies on.
        const std::string folder = ProgramFolderWithout(missing);
        // Five frames at a 0.05 s frame time is a short run; the 60 s limit only turns a hang into
        // a failure instead of a stuck test.
        tLoggedRun run = RunLogged({folder + "/" + kProgram, "/frametime:0.05", "/frames:5"}, 60000);
        ASSERT_TRUE(run.Started) << run.Output;
        EXPECT_FALSE(run.TimedOut) << "gloamrun hung";
        EXPECT_NE(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find("An error occurred. Please rerun the setup."), std::string::npos)
            << run.Output;
        EXPECT_NE(run.Output.find("Initialisation Error!"), std::string::npos) << run.Output;
        // The assets of the plug-ins that did load are theirs to free, not leaks.
        EXPECT_EQ(run.Log.find("is still allocated"), std::string::npos) << run.Log;
    }
}

TEST_F(ProgramRun, AStoredLibraryThatDoesNotLoadFallsBackToTheDefault)
{
    if (!Exists(kGameFolder + "/GfxCore" + kPlugin) || !Exists(kGameFolder + "/CtlCore" + kPlugin))
        GTEST_SKIP() << "no renderer and input plug-ins in " << kGameFolder;
    ASSERT_TRUE(Exists(Tool("tracesink")));
    const std::string path = userFolder + "/vantor.cfg";
    // Stored library names that cannot load, written where the program reads its settings before
    // the run.
    Brellik::Gamebase::tFrameSettings settings;
    settings.RendererLibrary = "NoSuchRenderer.dll";
    settings.InputLibrary = "NoSuchInput.dll";
    ASSERT_TRUE(Brellik::Gamebase::SaveSettingsFile(path, settings));

    tLoggedRun run = RunLogged({kGameFolder + "/" + kProgram, "/frametime:0.05", "/frames:5"}, 120000);
    EXPECT_FALSE(run.TimedOut) << "gloamrun hung";
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Log.find("[Warning]Framework::InitPlugins the stored renderer library NoSuchRenderer.dll"),
              std::string::npos)
        << run.Log;
    EXPECT_NE(run.Log.find("the stored input library NoSuchInput.dll"), std::string::npos) << run.Log;
    // Written back with the default names: the next start needs no fall-back.
    Brellik::Gamebase::tFrameSettings written;
    ASSERT_TRUE(Brellik::Gamebase::LoadSettingsFile(path, written, nullptr));
    // An empty name stands for the default library, so after the fall-back the names are written
    // back as empty.
    EXPECT_EQ(written.RendererLibrary, "");
    EXPECT_EQ(written.InputLibrary, "");
}

TEST_F(ProgramRun, ScriptedRunEndsCleanlyAndWritesTheSettings)
{
    if (!Exists(kGameFolder + "/GfxCore" + kPlugin) || !Exists(kGameFolder + "/CtlCore" + kPlugin))
        GTEST_SKIP() << "no renderer and input plug-ins in " << kGameFolder;
    tProgramRun run =
        RunProgram({kGameFolder + "/" + kProgram, "/frametime:0.05", "/frames:40"}, Environment());
    EXPECT_FALSE(run.TimedOut) << "gloamrun hung";
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // The settings file exists only if the program wrote it during its run, since the private home
    // started empty.
    EXPECT_TRUE(Exists(userFolder + "/vantor.cfg"));
}

namespace
{
// The smallest concrete app: it has no per-frame work and only supplies a main window and the
// settings registry that setvar writes into.
class WindowApp : public Brellik::Gamebase::CXFrameApp
{
public:
    void UpdateFrame(float) override {}
};
} // namespace

TEST_F(ProgramRun, SetvarDeliversIntoTheGamesRegistry)
{
    ASSERT_TRUE(Exists(Tool("setvar")));
#ifndef _WIN32
    // The window is created in this process, so this process also needs the dummy video driver
    // that Environment only gives the children.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
#endif
    const auto setvar = [&](std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), Tool("setvar"));
        return RunProgram(arguments, Environment());
    };

    // Before any game window exists, setvar finds no receiver and exits with 1.
    tProgramRun none = setvar({"FX.Volume=40"});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
    EXPECT_NE(none.Output.find("not running"), std::string::npos);
    // A missing argument and one without an equals sign are usage errors, exit code 2.
    EXPECT_EQ(setvar({}).ExitCode, 2);
    EXPECT_EQ(setvar({"NoEqualsSign"}).ExitCode, 2);

    WindowApp app;
    ASSERT_TRUE(app.CreateMainWindow());
    // setvar runs on another thread because its values only arrive while this thread dispatches
    // the window's messages; waiting here directly would never let them arrive.
    auto pending = std::async(std::launch::async,
                              [&] {
                                  // A name with a space and a value with quotes check that both
                                  // survive the command line and the delivery unchanged.
                                  return setvar({"FX.Volume=40", "Player Name=Ann \"Example\""});
                              });
    Platform::tMsg msg;
    // wait_for with 0 only polls the future; each round waits up to 20 ms for a message and
    // dispatches it.
    while (pending.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        if (Platform::WaitMessage(msg, 20))
            Platform::DispatchMessage(msg);
    tProgramRun run = pending.get();
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(app.GetValue("FX.Volume"), "40");
    // The registry value also reaches the typed settings field, not just the text store.
    EXPECT_EQ(app.Settings().FXVolume, 40);
    EXPECT_EQ(app.GetValue("Player Name"), "Ann \"Example\"");
    // The window is destroyed and leftover messages flushed, so nothing of this test reaches a
    // later one.
    Platform::DestroyWindow(app.MainWindow().m_hWnd);
    Platform::FlushMessages();
}

TEST(ChildProcessCommandLine, QuotesSoThatTheSystemSplitsItBack)
{
    struct tCase
    {
        std::vector<std::string> Arguments;
        std::string Line;
    };
    const tCase cases[] = {
        {{"a.exe", "/frames:5"}, "a.exe /frames:5"},
        {{"C:\\Program Files\\a.exe", ""}, "\"C:\\Program Files\\a.exe\" \"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        // Backslashes stay single unless a quote follows, even the closing one.
        {{"C:\\dir\\", "a\\\\b", "x y\\"}, "C:\\dir\\ a\\\\b \"x y\\\\\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        {{"Zo\xC3\xAB\tEbene"}, "\"Zo\xC3\xAB\tEbene\""},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(TestSupport::QuoteCommandLine(c.Arguments), c.Line);
}
