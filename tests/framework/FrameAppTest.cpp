// The application frame: fixed-step timing with an injected clock, the command
// line, the main window's procedure ("[set]" texts, close, Alt+Enter, activation).
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/CXFrameApp.h"
#include "framework/RecordingRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "interfaces/XInput.h"
#include "interfaces/XNullMusic.h"
#include "interfaces/XNullSound.h"
#include "io/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/LocalSocket.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Brellik::Gamebase::CXFrameApp;
using Brellik::Gamebase::Framework;
using Brellik::Gamebase::tFrameSettings;
using Brellik::Gamebase::tXFrameEvent;

namespace
{
// Frame application whose clock is the member Now. It records each frame's elapsed time, each
// fixed step and each activation broadcast, so the frame logic can be driven and checked without
// real time.
class TestApp : public CXFrameApp
{
public:
    TestApp()
    {
        // The clock reads Now, so a test sets Now and then runs a frame to control time exactly.
        SetClock([this] { return Now; });
    }

    void UpdateFrame(float elapsedSeconds) override { Updates.push_back(elapsedSeconds); }
    void FixedStep() override { ++FixedSteps; }
    void BroadcastActivated() override { Activations.push_back(true); }
    void BroadcastDeactivated() override { Activations.push_back(false); }

    // Runs one frame at the given clock time.
    void FrameAt(double now)
    {
        Now = now;
        RunFrame();
    }
    // Sets both the last-frame and last-fixed-step times to the current clock (QueryTimer(4)). The
    // QueryTimer(6) call then starts the since-last-call interval at this moment too, so the first
    // frame measures from now.
    void StartClock(double now)
    {
        Now = now;
        m_LastFrameTime = m_LastFixedStepTime = QueryTimer(4);
        QueryTimer(6);
    }
    double LastFixedStep() const { return m_LastFixedStepTime; }
    // Sets the visibility flag directly, without the toggle's input release or invalidation.
    void ShowConsole(bool visible) { m_Visible = visible; }
    Platform::LRESULT Send(uint32_t message, Platform::WPARAM wParam = 0, Platform::LPARAM lParam = 0)
    {
        return WindowProc(message, wParam, lParam);
    }
    // Builds a copy-data block over the text's bytes and hands WM_COPYDATA straight to WindowProc.
    // The size is explicit so tests can send short or zero sizes.
    Platform::LRESULT SendText(const std::string& text, uint32_t size)
    {
        Platform::tCopyData data;
        data.cbData = size;
        data.lpData = text.data();
        return Send(WM_COPYDATA, 0, reinterpret_cast<Platform::LPARAM>(&data));
    }
    Platform::LRESULT SendText(const std::string& text)
    {
        // By default the size counts the string's terminating zero.
        return SendText(text, static_cast<uint32_t>(text.size() + 1));
    }

    double Now = 0.0;
    int FixedSteps = 0;
    std::vector<float> Updates;
    std::vector<bool> Activations;
};

// FixedStepLength equals 0.05f widened to double (checked by the first test), which is not exactly
// 0.05.
constexpr double kStep = CXFrameApp::FixedStepLength;
} // namespace

TEST(FrameTiming, FixedStepsCarryTheRestAndStopAtTwentyFive)
{
    struct Case
    {
        double Behind;
        int Steps;
        double LastStepAfter; // relative to the start
    };
    // lastStep starts at 100.0 in every row. For 0.12, two steps leave about 0.02 behind, and
    // lastStep moves by exactly two steps, not up to now. For 2.0, 40 steps are due, but only 25
    // run and lastStep jumps to now.
    const Case cases[] = {
        {0.0, 0, 0.0},        {0.049, 0, 0.0}, {0.05, 1, kStep}, // 0.05 widened from float reaches the step
        {0.12, 2, 2 * kStep},                                    // 0.02 carried over
        {2.0, 25, 2.0}, // 25 run, the backlog dropped: last step = now
    };
    for (const Case& c : cases)
    {
        double lastStep = 100.0;
        int calls = 0;
        // RunFixedSteps calls the callback once per step, advances lastStep by reference and
        // returns the number of steps run.
        int steps = CXFrameApp::RunFixedSteps(100.0 + c.Behind, lastStep, kStep, [&] { ++calls; });
        EXPECT_EQ(steps, c.Steps) << c.Behind;
        EXPECT_EQ(calls, c.Steps) << c.Behind;
        EXPECT_NEAR(lastStep - 100.0, c.LastStepAfter, 1e-9) << c.Behind;
    }
    EXPECT_DOUBLE_EQ(kStep, static_cast<double>(0.05f));
    EXPECT_NE(kStep, 0.05);
}

TEST(FrameTiming, ElapsedAboveTenSecondsCountsAsNothing)
{
    // Values up to and including 10 seconds pass through; anything above 10 becomes 0.
    EXPECT_FLOAT_EQ(CXFrameApp::ClampElapsed(0.25), 0.25f);
    EXPECT_FLOAT_EQ(CXFrameApp::ClampElapsed(10.0), 10.0f);
    EXPECT_FLOAT_EQ(CXFrameApp::ClampElapsed(10.5), 0.0f);
}

TEST(FrameTiming, FramesWithAnInjectedClock)
{
    TestApp app;
    app.StartClock(50.0);

    // Behind by 0.12: two steps, last step at 50 + 2 steps, about 0.02 carried over.
    app.FrameAt(50.12); // two steps, 0.02 carried
    EXPECT_EQ(app.FixedSteps, 2);
    ASSERT_EQ(app.Updates.size(), 1u);
    EXPECT_NEAR(app.Updates[0], 0.12f, 1e-5);
    EXPECT_NEAR(app.LastFixedStep(), 50.0 + 2 * kStep, 1e-9);

    // 50.18 - (50 + 2 steps) is about 0.08, which holds one step and leaves about 0.03.
    app.FrameAt(50.18); // 0.02 + 0.06 = 0.08: one more step
    EXPECT_EQ(app.FixedSteps, 3);

    // About 2.03 s behind: capped at 25, so 3 + 25 = 28 steps, and the last step is set to 52.18
    // exactly.
    app.FrameAt(52.18); // a 2 s stall: 25 steps, the rest dropped
    EXPECT_EQ(app.FixedSteps, 28);
    EXPECT_DOUBLE_EQ(app.LastFixedStep(), 52.18);

    // 10.82 s elapsed: over the 10-second limit the update gets 0. The fixed steps are still
    // capped at 25, so 28 + 25 = 53.
    app.FrameAt(63.0); // over 10 s: the frame's elapsed time is 0, steps still capped
    EXPECT_FLOAT_EQ(app.Updates.back(), 0.0f);
    EXPECT_EQ(app.FixedSteps, 53);

    app.ShowConsole(true); // game time stands still
    // With the console shown, no step runs, but the last step moves to now. The shown time is
    // therefore not caught up later: 64.06 - 64.0 gives one step, for 54.
    app.FrameAt(64.0);
    EXPECT_EQ(app.FixedSteps, 53);
    EXPECT_FLOAT_EQ(app.Updates.back(), 0.0f);
    EXPECT_DOUBLE_EQ(app.LastFixedStep(), 64.0);
    app.ShowConsole(false);
    app.FrameAt(64.06);
    EXPECT_EQ(app.FixedSteps, 54);
}

TEST(FrameTiming, QueryTimerSixIsTheTimeSinceTheLastCall)
{
    TestApp app;
    app.Now = 3.0;
    // The first QueryTimer(6) returns 0, and an immediate repeat returns 0 again. QueryTimer(4)
    // returns the clock itself.
    EXPECT_DOUBLE_EQ(app.QueryTimer(6), 0.0);
    EXPECT_DOUBLE_EQ(app.QueryTimer(4), 3.0);
    app.Now = 3.5;
    EXPECT_DOUBLE_EQ(app.QueryTimer(6), 0.5);
    EXPECT_DOUBLE_EQ(app.QueryTimer(6), 0.0);
}

TEST(FrameTiming, ShutDownPostedDuringAFrameEndsTheLoopAfterItsEvents)
{
    TestApp app;
    app.StartClock(0.0);
    app.FrameAt(0.05);
    EXPECT_FALSE(app.IsQuitting());
    // The queue comes from the process-wide GetEventQueue, so the event posted here with exit code
    // 7 is handled by the next frame.
    GetEventQueue().PostEvent("App.ShutDown", 7, 0, 0, 0);
    app.FrameAt(0.1);
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_EQ(app.ExitCode(), 7);
}

TEST(CommandLine, SplitsAtSpacesAndKeepsQuotedText)
{
    struct Case
    {
        const char* Line;
        std::vector<std::string> Arguments;
    };
    // Runs of spaces separate arguments. Quotes keep spaces, and a quote boundary also splits
    // ("a\"b c\"d" gives three). An empty quoted pair adds nothing, and an open quote runs to the
    // end of the line.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"gloamrun", {"gloamrun"}},
        {"gloamrun  -f /w", {"gloamrun", "-f", "/w"}},
        {"\"/opt/my games/gloamrun\" /log:a,b", {"/opt/my games/gloamrun", "/log:a,b"}},
        {"a\"b c\"d", {"a", "b c", "d"}},
        {"x \"\" y", {"x", "y"}},
        {"x \"unterminated quote", {"x", "unterminated quote"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Framework::SplitCommandLine(c.Line), c.Arguments) << c.Line;
}

TEST(CommandLine, SwitchesMatchWholeNamesWithDashOrSlash)
{
    TestApp app;
    // argv[0] holds a space and must stay one argument. Switches may begin with '-' or '/'.
    const char* argv[] = {"/games/my gloamrun", "-f", "/w", "/frametime:0.05", "-log"};
    app.SetCommandLine(5, argv);
    app.ParseCommandLine();
    ASSERT_EQ(app.Arguments().size(), 5u);
    EXPECT_EQ(app.Arguments()[0], "/games/my gloamrun");
    EXPECT_TRUE(app.HasSwitch("f"));
    EXPECT_TRUE(app.HasSwitch("w"));
    EXPECT_TRUE(app.HasSwitch("log"));
    // A switch carrying ":value" does not match its bare name, and matching is case-exact ("F"
    // does not match "f").
    EXPECT_FALSE(app.HasSwitch("frametime"));
    EXPECT_FALSE(app.HasSwitch("F"));
    EXPECT_FALSE(app.HasSwitch(""));
}

TEST(CommandLine, UserFilePathJoinsWithOneSeparator)
{
    TestApp app;
    std::string path = app.GetUserFilePath("vantor.cfg");
    ASSERT_GE(path.size(), 11u);
    // The folder and the name are joined by a single '/', and no "//" appears anywhere in the
    // path.
    EXPECT_EQ(path.substr(path.size() - 11), "/vantor.cfg");
    EXPECT_EQ(path.find("//"), std::string::npos);
}

TEST(WindowProcedure, SetTextsGoIntoTheRegistry)
{
    TestApp app;
    // Every WM_COPYDATA returns 1, whether the text was taken or ignored.
    EXPECT_EQ(app.SendText("[set]FX.Volume=40"), 1);
    EXPECT_EQ(app.GetValue("FX.Volume"), "40");
    EXPECT_EQ(app.Settings().FXVolume, 40); // through the registry listener

    // Unlike the console's "=40", an empty key is stored through "[set]".
    EXPECT_EQ(app.SendText("[set]=empty key"), 1);
    EXPECT_TRUE(app.HasValue(""));
    EXPECT_EQ(app.GetValue(""), "empty key");

    EXPECT_EQ(app.SendText("[set]Music.Volume=5=6"), 1); // the value is the rest
    EXPECT_EQ(app.GetValue("Music.Volume"), "5=6");

    size_t before = app.GetValues().size();
    // The prefix must be exactly "[set]" (case included), and the text needs an '='. Otherwise
    // nothing is stored.
    const std::string ignored[] = {"[set]NoEquals", "[SET]A=1", "set]A=1", "[set", ""};
    for (const std::string& text : ignored)
        EXPECT_EQ(app.SendText(text), 1) << text;
    EXPECT_EQ(app.SendText("[set]Z=1", 0), 1); // no bytes at all
    EXPECT_EQ(app.Send(WM_COPYDATA, 0, 0), 1); // no data block
    // cbData counts the zero: a size one short cuts the last character.
    EXPECT_EQ(app.SendText("[set]Cut=123", 12), 1);
    EXPECT_EQ(app.GetValue("Cut"), "12");
    // Since before was measured, only "Cut" was added; every ignored text and empty block left the
    // registry unchanged.
    EXPECT_EQ(app.GetValues().size(), before + 1);
}

TEST(WindowProcedure, CloseAltEnterAndActivation)
{
    TestApp app;
    // Alt+Enter (WM_SYSCHAR with 13) returns 0. Without a renderer it neither switches mode nor
    // quits.
    EXPECT_EQ(app.Send(WM_SYSCHAR, 13, 0), 0); // no renderer: nothing happens
    EXPECT_FALSE(app.IsQuitting());

    app.Send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(app.IsActive());
    app.Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(app.IsActive());
    // Each activation change is broadcast once, in order.
    EXPECT_EQ(app.Activations, (std::vector<bool>{true, false}));

    app.Send(WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(app.IsConsoleVisible());
    app.Send(WM_KEYDOWN, VK_F11, 0);
    EXPECT_FALSE(app.IsConsoleVisible());

    // WM_CLOSE returns 0 and sets quitting with exit code 0.
    EXPECT_EQ(app.Send(WM_CLOSE), 0);
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_EQ(app.ExitCode(), 0);
}

TEST(WindowProcedure, SetTextFromAnotherProgramReachesTheRegistry)
{
    // setenv with overwrite 0 keeps any video driver already chosen and otherwise uses SDL's dummy
    // one, so the window can be made without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TestApp app;
    ASSERT_TRUE(app.CreateMainWindow());
    Platform::WindowHandle window = app.MainWindow().m_hWnd;
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(Platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(app.GetRenderFrame().Width, 800);

    // The listener name comes from the window title, so the sending thread can find this window by
    // name.
    std::string name = Platform::WindowListenerName("Quorvane - Gloamrun");
    std::atomic<int> sent{-1};
    std::thread sender(
        [&]
        {
            const char text[] = "[set]GUI.Scale=2";
            intptr_t result = 0;
            // sizeof(text) counts the terminating zero, like SendText's default size.
            sent = static_cast<int>(Platform::SendLocalMessage(name.c_str(), 0, text, sizeof(text), &result));
        });
    Platform::tMsg msg;
    // The main thread pumps messages, waiting up to 200 × 20 ms, until the value arrives. The
    // sender is joined only after that.
    for (int i = 0; i < 200 && !app.HasValue("GUI.Scale"); ++i)
        if (Platform::WaitMessage(msg, 20))
            Platform::DispatchMessage(msg);
    sender.join();
    EXPECT_EQ(sent.load(), static_cast<int>(Platform::LocalSendResult::Delivered));
    EXPECT_EQ(app.GetValue("GUI.Scale"), "2");

    // The window made active at creation.
    Platform::tMsg m;
    // Drains the remaining messages so the activation queued at creation is handled before
    // IsActive is checked.
    while (Platform::PeekMessage(m, true))
        Platform::DispatchMessage(m);
    EXPECT_TRUE(app.IsActive());
    Platform::DestroyWindow(window);
    EXPECT_EQ(app.MainWindow().m_hWnd, nullptr);
    // Flushed so no message from this window is left for later tests.
    Platform::FlushMessages();
}

TEST(MainLoop, ScriptedRunCountsFramesAndSavesTheSettingsBeforeTheWindowGoes)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    class RunApp : public TestApp
    {
    public:
        // Records whether the settings file exists when the window is destroyed. This shows that
        // saving happens before the window goes.
        void WindowDestroyed() override
        {
            Platform::FileHandle file =
                Platform::OpenFile(GetUserFilePath("vantor.cfg").c_str(), Platform::FileAccess::Read,
                                   Platform::FileShare::Read, Platform::FileCreation::OpenExisting);
            SettingsExistedAtDestroy = file != Platform::InvalidFile;
            if (SettingsExistedAtDestroy)
                Platform::CloseFile(file);
        }
        bool SettingsExistedAtDestroy = false;
    };
    RunApp app;
    std::string settingsPath;
    {
        // A folder of its own under the application-data folder.
        std::string folder = "vantor-loop-test-" + std::to_string(getpid());
        // The per-process folder name keeps concurrent runs from sharing a settings file.
        app.SetAssetProject("", folder); // no project to load: only the folder matters here
        settingsPath = app.GetUserFilePath("vantor.cfg");
    }
    // Deleted first, so the existence check at destroy proves that this run wrote the file.
    Platform::DeleteFile(settingsPath.c_str());
    ASSERT_TRUE(app.CreateMainWindow());
    app.SetCommandLine("gloamrun /frametime:0.05 /frames:40");
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 40);
    EXPECT_EQ(app.Updates.size(), 40u);
    // 40 frames of 0.05 s: the widened step is a hair longer, so 39 or 40 steps fit.
    EXPECT_GE(app.FixedSteps, 39);
    EXPECT_LE(app.FixedSteps, 40);
    EXPECT_TRUE(app.SettingsExistedAtDestroy);
    EXPECT_EQ(app.MainWindow().m_hWnd, nullptr);
    Platform::DeleteFile(settingsPath.c_str());
    // rmdir only removes the folder once it is empty, so the settings file is deleted first.
    rmdir(app.GetUserFilePath("").c_str());
    Platform::FlushMessages();
}

namespace
{
// An application whose settings operations are counted, run for a few frames with
// a settings file (or none) in a user folder of its own.
class SettingsRunApp : public TestApp
{
public:
    // Uses its own folder per process, removes any earlier file and ".bad" copy, and writes the
    // given bytes. Empty bytes mean that no settings file exists.
    explicit SettingsRunApp(const std::string& bytes)
    {
        SetAssetProject("", "vantor-settings-run-" + std::to_string(getpid()));
        path = GetUserFilePath("vantor.cfg");
        Clean();
        if (!bytes.empty())
            std::ofstream(path, std::ios::binary) << bytes;
    }
    // Removes the files, then the emptied folder, and flushes messages left by the run's window.
    ~SettingsRunApp() override
    {
        Clean();
        rmdir(GetUserFilePath("").c_str());
        Platform::FlushMessages();
    }
    // Counts each load and save, then hands off to the frame's own implementation.
    bool LoadSettings(IIOStream& stream) override
    {
        ++Loads;
        return CXFrameApp::LoadSettings(stream);
    }
    bool SaveSettings(IIOStream& stream) override
    {
        ++Saves;
        return CXFrameApp::SaveSettings(stream);
    }
    // Makes the window and runs two frames of 0.05 s. It returns Run's exit code.
    int RunFrames()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        CreateMainWindow();
        SetCommandLine("gloamrun /frametime:0.05 /frames:2");
        return Run();
    }
    // What the run wrote.
    tFrameSettings Written() const
    {
        tFrameSettings written;
        // Reads back what the run saved. The EXPECT fails the test if the file cannot be read.
        EXPECT_TRUE(Brellik::Gamebase::LoadSettingsFile(path, written, nullptr));
        return written;
    }
    void Clean() const
    {
        std::remove(path.c_str());
        // ".bad" is where a damaged settings file is kept aside, as the damaged-file test checks.
        std::remove((path + ".bad").c_str());
    }

    std::string path;
    int Loads = 0;
    int Saves = 0;
};

// Settings that differ from the defaults in volumes, client size, pixel format and one key
// binding, so a round trip can be told apart from defaults.
tFrameSettings StoredSettings()
{
    tFrameSettings s;
    s.Bindings.SetKeyBinding(2, 0xC8);
    s.FXVolume = 40;
    s.MusicVolume = 60;
    s.ClientWidth = 1024;
    s.ClientHeight = 768;
    s.PixelFormat = 6;
    return s;
}
} // namespace

TEST(MainLoop, RunAndShutDownGoThroughTheOverridableSettingsOperations)
{
    SettingsRunApp app(Brellik::Gamebase::SettingsToBytes(StoredSettings()));
    EXPECT_EQ(app.RunFrames(), 0);
    // One run loads the settings once at start and saves them once at shut-down.
    EXPECT_EQ(app.Loads, 1);
    EXPECT_EQ(app.Saves, 1);
    // The loaded volume reaches the registry, where it reads back as the integer 40.
    EXPECT_EQ(app.GetInt("FX.Volume"), 40);
    EXPECT_EQ(app.Written().Bindings.All(), StoredSettings().Bindings.All());
}

TEST(MainLoop, TheStoredWindowSizeIsAppliedWithinBounds)
{
    struct Case
    {
        int32_t width, height;
        int32_t expectedWidth, expectedHeight, expectedFormat;
    };
    // A stored size is kept, and a size below the minimum is raised to it. With no size stored,
    // the window's own 800 × 600 and pixel format 0 are written instead of the stored format.
    const Case cases[] = {
        {1024, 768, 1024, 768, 6},
        {100, 50, Brellik::Gamebase::MinClientWidth, Brellik::Gamebase::MinClientHeight, 6},
        {0, 0, 800, 600, 0}, // none stored: the window's own display settings
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        tFrameSettings stored = StoredSettings();
        stored.ClientWidth = c.width;
        stored.ClientHeight = c.height;
        SettingsRunApp app(Brellik::Gamebase::SettingsToBytes(stored));
        EXPECT_EQ(app.RunFrames(), 0);
        const tFrameSettings written = app.Written();
        EXPECT_EQ(written.ClientWidth, c.expectedWidth);
        EXPECT_EQ(written.ClientHeight, c.expectedHeight);
        EXPECT_EQ(written.PixelFormat, c.expectedFormat);
    }
}

namespace
{
// A run that notes the main window's client size as the platform reports it on the
// first frame and then, when asked, resizes the window as a player would.
class WindowSizeRunApp : public SettingsRunApp
{
public:
    using SettingsRunApp::SettingsRunApp;
    void UpdateFrame(float elapsedSeconds) override
    {
        // Runs only on the first frame, while Updates is still empty, because the base call below
        // adds to it afterwards.
        if (Updates.empty())
        {
            Platform::GetClientSize(MainWindow().m_hWnd, FirstWidth, FirstHeight);
            if (ResizeTo.first > 0)
                Platform::SetWindowPosition(MainWindow().m_hWnd, 0, 0, ResizeTo.first, ResizeTo.second);
        }
        TestApp::UpdateFrame(elapsedSeconds);
    }
    std::string WrittenBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A width of 0 means no resize.
    std::pair<int, int> ResizeTo{0, 0};
    int FirstWidth = 0;
    int FirstHeight = 0;
};
} // namespace

// The picture stays the game's size (letterboxed); the window's own size is what
// the player left it at, and the next start opens it so.
TEST(MainLoop, TheWindowSizeThePlayerLeavesIsTheNextStartsSize)
{
    std::string written;
    {
        // No window size is stored yet, so the window opens at 800 wide (see FirstWidth below). It
        // is then resized to 1000 × 700 during the run.
        WindowSizeRunApp first(Brellik::Gamebase::SettingsToBytes(StoredSettings()));
        first.ResizeTo = {1000, 700};
        EXPECT_EQ(first.RunFrames(), 0);
        EXPECT_EQ(first.FirstWidth, 800);
        const tFrameSettings settings = first.Written();
        EXPECT_EQ(settings.WindowWidth, 1000);
        EXPECT_EQ(settings.WindowHeight, 700);
        EXPECT_EQ(settings.ClientWidth, 1024); // the picture's size, as stored
        EXPECT_EQ(settings.ClientHeight, 768);
        written = first.WrittenBytes();
    }
    // The second run reads the first run's file and opens at 1000 × 700.
    WindowSizeRunApp second(written);
    EXPECT_EQ(second.RunFrames(), 0);
    EXPECT_EQ(second.FirstWidth, 1000);
    EXPECT_EQ(second.FirstHeight, 700);
    EXPECT_EQ(second.Written().WindowWidth, 1000);
}

// A stored window size that cannot be used opens the window at its default size,
// and that size is what is written back.
TEST(MainLoop, ABadStoredWindowSizeFallsBackToTheDefault)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {-1000, 700}, {1000, 0}, {100, 50}, {100000, 100000}, {4000, 3000}, // beyond the screen
    };
    for (const auto& [width, height] : cases)
    {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Written by hand: the writer leaves out sizes of 0 and below.
        std::string bytes = Brellik::Gamebase::SettingsToBytes(StoredSettings());
        bytes += std::string("\x01\xF1\x08\0\0\0", 6);
        // Width and height follow as four bytes each, low byte first. The cast to uint32_t keeps a
        // negative value's two's-complement bytes.
        for (int32_t v : {width, height})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        WindowSizeRunApp app(bytes);
        EXPECT_EQ(app.RunFrames(), 0);
        // Every bad size opens the window at 800 × 600, and that size is written back.
        EXPECT_EQ(app.FirstWidth, 800);
        EXPECT_EQ(app.FirstHeight, 600);
        const tFrameSettings written = app.Written();
        EXPECT_EQ(written.WindowWidth, 800);
        EXPECT_EQ(written.WindowHeight, 600);
        EXPECT_EQ(written.FXVolume, 40); // the rest of the file holds
    }
}

TEST(MainLoop, ADamagedSettingsFileIsKeptAsideAndTheDefaultsAreWritten)
{
    // Cut inside the display settings: the volumes must not come back as 0.
    const std::string valid = Brellik::Gamebase::SettingsToBytes(StoredSettings());
    // Removes the last 10 bytes so the file ends partway through.
    const std::string cut = valid.substr(0, valid.size() - 10);
    LogCapture log;
    SettingsRunApp app(cut);
    EXPECT_EQ(app.RunFrames(), 0);
    // On failure, the number of captured log lines is printed alongside.
    EXPECT_TRUE(log.Contains("[Warning]LoadSettingsFile: " + app.path + " is damaged")) << log.Lines().size();
    const tFrameSettings written = app.Written();
    EXPECT_EQ(written.FXVolume, Brellik::Gamebase::DefaultFXVolume);
    EXPECT_EQ(written.MusicVolume, Brellik::Gamebase::DefaultMusicVolume);
    // A damaged file yields the defaults everywhere, including no bindings, and these are what get
    // saved.
    EXPECT_EQ(written.Bindings.Count(), 0u);
    std::ifstream kept(app.path + ".bad", std::ios::binary);
    // The original bytes are kept unchanged beside the file under ".bad".
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), cut);
}

namespace
{
// Input that reports F3 pressed on the frames the test chooses.
class ScriptedInput : public XInput
{
public:
    bool Initialize(Brellik::IEnvironment*, void*) override { return true; }
    void Release() override {}
    void Update(float) override { ++Frame; }
    bool UseAlternativeKeys() override { return false; }
    tKeyObject PressedKey() override { return 0; }
    bool IsRawKeyDown(int) override { return false; }
    // Update increments Frame, and a press of code 0x3D is reported only while Frame is in
    // F3Frames.
    bool WasRawKeyPressed(int code) override { return code == 0x3D && F3Frames.count(Frame); }
    tKeyObject KeyFromCode(int code) override { return static_cast<tKeyObject>(code); }
    bool IsKeyDown(tKeyObject) override { return false; }
    bool WasKeyPressed(tKeyObject) override { return false; }
    void ConsumeKeyPress() override {}
    bool IsShiftDown() override { return false; }
    bool IsCtrlDown() override { return false; }
    int MouseX() override { return 0; }
    int MouseY() override { return 0; }
    tPoint MousePosition(tPoint& point) override { return point; }
    int MouseButtons() override { return 0; }
    std::string KeyName(tKeyObject) override { return {}; }

    int Frame = 0;
    std::set<int> F3Frames;
};

// Frame application that plugs its own recording renderer and scripted input into the base, and
// registers itself as a listener so each frame event's type is recorded.
class RenderingApp : public TestApp
{
public:
    RenderingApp()
    {
        m_pRenderer = &renderer;
        m_pInput = &input;
        AddListener(this);
    }
    ~RenderingApp() override
    {
        // The base's pointers refer to this object's own members, so they are cleared before those
        // members are destroyed.
        m_pRenderer = nullptr;
        m_pInput = nullptr;
    }
    bool ProcessEvent(const tXFrameEvent& event) override
    {
        FrameEvents.push_back(event.Type);
        // Records the event type and then lets the frame handle the event as usual.
        return CXFrameApp::ProcessEvent(event);
    }
    using CXFrameApp::ProcessEvent;

    RecordingRenderer renderer;
    ScriptedInput input;
    std::vector<int> FrameEvents;
};
} // namespace

namespace
{
bool FileExists(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The lines the frame drew on the screen that contain text.
std::vector<std::string> NoticesContaining(const RecordingRenderer& renderer, const std::string& text)
{
    std::vector<std::string> out;
    // Keeps only the DrawText calls whose recorded line contains the given text.
    for (const std::string& call : renderer.Matching("DrawText"))
        if (call.find(text) != std::string::npos)
            out.push_back(call);
    return out;
}
} // namespace

// F3 writes into the program folder while it can be written, otherwise into the
// per-user folder's "screenshots"; the number is the first one no file uses, so an
// earlier session's shots stay; a line on the screen names the file (in the system's
// form of the path) or the failure.
TEST(FrameWithRenderer, F3TakesTheFirstFreeNumberWhereAFileCanBeWritten)
{
    const std::string program = Platform::GetTempFolder() + "/vantor-shots-" + std::to_string(getpid());
    ASSERT_TRUE(Platform::CreateDirectory(program.c_str()) || Platform::IsDirectory(program.c_str()));
    {
        // An existing shot1 in the program folder must neither be overwritten nor reused.
        std::ofstream earlier(program + "/shot1.tga", std::ios::binary);
        earlier << "earlier session";
    }
    RenderingApp app;
    const std::string user = app.GetUserFilePath("screenshots");
    // Clears the user folder's shots 1 to 10, so files left by earlier runs cannot shift the
    // expected names.
    for (int n = 1; n <= 10; ++n)
        Platform::DeleteFile((user + "/shot" + std::to_string(n) + ".tga").c_str());
    SetAppDirectory(program + "/");

    // F3 is pressed on frames 2 and 3 of the four run, giving shot2 and shot3 because shot1 is
    // taken.
    app.input.F3Frames = {2, 3};
    app.StartClock(0.0);
    for (int i = 1; i <= 4; ++i)
        app.FrameAt(0.05 * i);
    EXPECT_EQ(app.renderer.Matching("SaveScreenshot"),
              (std::vector<std::string>{"SaveScreenshot " + program + "/shot2.tga",
                                        "SaveScreenshot " + program + "/shot3.tga"}));
    EXPECT_EQ(ReadAll(program + "/shot1.tga"), "earlier session");
    EXPECT_FALSE(NoticesContaining(app.renderer, "Screenshot saved: " +
                                                     Platform::ToNativePath((program + "/shot3.tga").c_str()))
                     .empty());

    // A program folder that cannot be written (here: one that is not there).
    SetAppDirectory(program + "/missing/");
    app.renderer.Clear();
    app.input.F3Frames = {5};
    app.FrameAt(0.25);
    // With the program folder unwritable, the shot goes to the user folder and the number
    // continues at 4.
    EXPECT_EQ(app.renderer.Matching("SaveScreenshot"),
              (std::vector<std::string>{"SaveScreenshot " + user + "/shot4.tga"}));
    // The recording renderer writes nothing, so this file can only be the one the frame reserved
    // before saving.
    EXPECT_TRUE(FileExists(user + "/shot4.tga")); // the recording renderer writes nothing: the reserved file
    EXPECT_FALSE(NoticesContaining(app.renderer, "Screenshot saved: " +
                                                     Platform::ToNativePath((user + "/shot4.tga").c_str()))
                     .empty());
    Platform::DeleteFile((user + "/shot4.tga").c_str());

    // A folder the package installed (its marker file) is not written to, even when it could be.
    SetAppDirectory(program + "/");
    {
        std::ofstream marker(program + "/packaged", std::ios::binary);
    }
    app.renderer.Clear();
    app.input.F3Frames = {6};
    app.FrameAt(0.30);
    // With the marker file present, the writable program folder is passed over for the user
    // folder.
    EXPECT_EQ(app.renderer.Matching("SaveScreenshot"),
              (std::vector<std::string>{"SaveScreenshot " + user + "/shot5.tga"}));
    EXPECT_TRUE(Brellik::Gamebase::IsInstalledProgramFolder("/usr/lib/gloamrun/"));
    EXPECT_FALSE(Brellik::Gamebase::IsInstalledProgramFolder("/usr/local/lib/gloamrun/"));

    // The renderer fails: no file stays behind and the line says so.
    app.renderer.Clear();
    // Makes the recording renderer report the save as failed.
    app.renderer.screenshotSaves = false;
    app.input.F3Frames = {7};
    {
        // Captures the log lines the failing save produces during this frame.
        LogCapture log;
        app.FrameAt(0.35);
    }
    // The reserved file is not left behind after the failure.
    EXPECT_FALSE(FileExists(user + "/shot6.tga"));
    EXPECT_FALSE(NoticesContaining(app.renderer, "Screenshot failed: " +
                                                     Platform::ToNativePath((user + "/shot6.tga").c_str()))
                     .empty());
    // The line goes after a few seconds.
    app.renderer.Clear();
    // Once ShowSeconds have passed, no screenshot notice is drawn any more.
    app.FrameAt(0.35 + Brellik::Gamebase::FrameNotice::ShowSeconds + 0.1);
    EXPECT_TRUE(NoticesContaining(app.renderer, "Screenshot").empty());

    SetAppDirectory("");
    for (const char* name : {"/shot1.tga", "/shot2.tga", "/shot3.tga", "/packaged"})
        Platform::DeleteFile((program + name).c_str());
    Platform::DeleteFile((user + "/shot5.tga").c_str());
    // std::remove deletes the directory once it is empty.
    std::remove(program.c_str());
}

TEST(FrameWithRenderer, FrameDrawsBetweenBeginAndEndAndSkipsARefusedScene)
{
    RenderingApp app;
    app.StartClock(0.0);
    app.FrameAt(0.05);
    const std::vector<std::string>& calls = app.renderer.calls;
    ASSERT_FALSE(calls.empty());
    // The frame opens with BeginScene, sets up once, ends the scene once and presents last.
    EXPECT_EQ(calls.front().rfind("BeginScene", 0), 0u);
    EXPECT_EQ(app.renderer.Matching("SetupFrame").size(), 1u);
    EXPECT_EQ(app.renderer.Matching("EndScene").size(), 1u);
    EXPECT_EQ(calls.back().rfind("Present", 0), 0u);

    app.renderer.Clear();
    // When BeginScene is refused, neither EndScene nor Present follows.
    app.renderer.sceneOk = false;
    app.FrameAt(0.1);
    EXPECT_TRUE(app.renderer.Matching("EndScene").empty());
    EXPECT_TRUE(app.renderer.Matching("Present").empty());
}

TEST(FrameWithRenderer, AltEnterSwitchesModeBetweenEvents10And11)
{
    RenderingApp app;
    EXPECT_EQ(app.Send(WM_SYSCHAR, 13, 0), 0);
    std::vector<std::string> switches = app.renderer.Matching("SwitchMode");
    ASSERT_EQ(switches.size(), 1u);
    // The last argument " 1" is the switch to fullscreen.
    EXPECT_EQ(switches[0].substr(switches[0].size() - 2), " 1") << switches[0]; // to fullscreen
    // The frame announces the switch before and after it, in that order, through ProcessEvent.
    EXPECT_EQ(app.FrameEvents, (std::vector<int>{Brellik::Gamebase::FrameBeforeModeSwitch,
                                                 Brellik::Gamebase::FrameAfterModeSwitch}));
    EXPECT_EQ(app.GetRenderFrame().Fullscreen, app.renderer.fullscreen);
}

TEST(FrameWithRenderer, ResizeResetsTheDeviceAndAnnouncesTheSize)
{
    RenderingApp app;
    app.renderer.width = 1024;
    app.renderer.height = 768;
    // WM_SIZE packs the width into the low 16 bits of lParam and the height into the high 16: 1024
    // | 768 << 16.
    app.Send(WM_SIZE, SIZE_RESTORED, 1024 | (768 << 16));
    EXPECT_EQ(app.renderer.Matching("Reset").size(), 1u);
    EXPECT_EQ(app.GetRenderFrame().Width, 1024);
    EXPECT_EQ(app.GetRenderFrame().Height, 768);
    // A resize resets the device once, takes the renderer's new size into the render frame and
    // posts one resize event.
    EXPECT_EQ(app.FrameEvents, std::vector<int>{Brellik::Gamebase::FrameWindowResized});
}

TEST(WindowProcedure, ConsoleLineTypedWithF11EntersThroughFrameEventSix)
{
    TestApp app;
    app.AddListener(&app);     // as Run does
    // While the console is hidden, typed characters do not reach its line.
    app.Send(WM_CHAR, 'q', 0); // console hidden: ignored
    app.Send(WM_KEYDOWN, VK_F11, 0);
    ASSERT_TRUE(app.IsConsoleVisible());
    for (char c : std::string("quit"))
        app.Send(WM_CHAR, static_cast<Platform::WPARAM>(c), 0);
    EXPECT_EQ(app.ConsoleLine(), "quit");
    EXPECT_FALSE(app.IsQuitting());
    // Enter sends the line through frame event 6, which only arrives because the app is registered
    // as a listener. "quit" then sets quitting with exit code 0.
    app.Send(WM_CHAR, 13, 0);
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_EQ(app.ExitCode(), 0);
    // Removed so the app is not left registered on itself.
    app.RemoveListener(&app);
}

namespace
{
// A state whose drawing leaves a mark and then spoils the viewport, as a state may.
class MarkingState : public GUIGameState
{
public:
    // State whose Display draws a line starting at x = Mark and then sets a different viewport.
    // Clone copies Mark.
    explicit MarkingState(int mark) : Mark(mark) {}
    ICloneAble* Clone() const override { return new MarkingState(Mark); }
    void Display(XRenderer& renderer) override
    {
        renderer.DrawLine(Mark, 0, 0, 0, 0xFFFFFFFF);
        renderer.SetViewport(tRect{1, 2, 3, 4});
    }
    int Mark;
};
} // namespace

TEST(FrameWithRenderer, StateScreensAreDrawnBottomUpEachFromTheFrameViewport)
{
    RenderingApp app;
    app.GetRenderFrame().Width = 800;
    app.GetRenderFrame().Height = 600;
    app.renderer.viewport = tRect{0, 0, 800, 600};
    app.StateManager().PushState(new MarkingState(1));
    app.StateManager().PushState(new MarkingState(2));
    // Each pushed state adds one screen to the GUI.
    ASSERT_EQ(app.GUI().GetChildren().size(), 2u);

    app.StartClock(0.0);
    app.FrameAt(0.05);
    std::vector<std::string> marks;
    std::string viewportBefore;
    for (const std::string& call : app.renderer.calls)
    {
        if (call.rfind("SetViewport", 0) == 0)
            viewportBefore = call;
        else if (call.rfind("DrawLine", 0) == 0)
        {
            // The first 10 characters of the call, "DrawLine " plus the mark, identify which state
            // drew.
            marks.push_back(call.substr(0, 10));
            // Even after the first state spoils the viewport, the second draws under the full
            // frame viewport. The frame therefore sets the viewport again before each state.
            EXPECT_EQ(viewportBefore, "SetViewport 0,0,800,600") << call;
        }
    }
    // The order 1 then 2 shows the states are drawn from the bottom of the stack up.
    EXPECT_EQ(marks, (std::vector<std::string>{"DrawLine 1", "DrawLine 2"}));

    // Popping a state takes its screen out of the GUI.
    app.StateManager().PopAllStates();
    app.FrameAt(0.1);
    EXPECT_TRUE(app.GUI().GetChildren().empty());
}

// The window's paint that is waiting when the loop starts is left to the frame
// that follows it: one picture, not two. A paint outside the loop draws.
TEST(FrameWithRenderer, APaintBeforeAFrameIsLeftToTheFrame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    class LoopApp : public RenderingApp
    {
    public:
        void Loop()
        {
            ParseCommandLine();
            ApplyOurSwitches();
            StartClock(0.0);
            MainLoop();
        }
    };
    LoopApp app;
    std::string folder = "vantor-paint-test-" + std::to_string(getpid());
    app.SetAssetProject("", folder);
    const std::string settingsPath = app.GetUserFilePath("vantor.cfg");
    ASSERT_TRUE(app.CreateMainWindow());
    app.Send(WM_ACTIVATE, WA_ACTIVE, 0);
    // A paint outside the loop draws and presents once.
    app.Send(WM_PAINT);
    EXPECT_EQ(app.renderer.Matching("Present").size(), 1u);

    app.renderer.Clear();
    // The invalidation queues a paint that is waiting when the loop starts.
    Platform::InvalidateWindow(app.MainWindow().m_hWnd);
    app.SetCommandLine("gloamrun /frametime:0.05 /frames:1");
    app.Loop();
    EXPECT_EQ(app.FramesRun(), 1);
    // One frame gives one Present and one SetupFrame, so the waiting paint did not draw a second
    // picture.
    EXPECT_EQ(app.renderer.Matching("Present").size(), 1u);
    EXPECT_EQ(app.renderer.Matching("SetupFrame").size(), 1u);
    Platform::DeleteFile(settingsPath.c_str());
    rmdir(app.GetUserFilePath("").c_str());
    Platform::FlushMessages();
}
