// The application frame: `Framework` (frame events, settings registry, render frame,
// main window object, plug-in slots, command line) and `CXFrameApp`, the program
// skeleton with the main window's procedure, the fixed-step main loop, start-up
// and shut-down. The game derives its application class from CXFrameApp.
#pragma once

#include "core/EventListener.h"
#include "core/EventProducer.h"
#include "core/GlobalEvent.h"
#include "core/RenderFrame.h"
#include "framework/Console.h"
#include "framework/DisplayerScreenHost.h"
#include "framework/GUIGameState.h"
#include "framework/FramePacer.h"
#include "framework/GameStateManager.h"
#include "framework/LocalRegistry.h"
#include "framework/Screenshots.h"
#include "framework/SettingsFile.h"
#include "framework/MainWindow.h"
#include "interfaces/Geometry.h"
#include "interfaces/RenderTypes.h"
#include "gui/GUILoader.h"
#include "io/Database.h"
#include "io/DebugService.h"
#include "platform/DynamicLibrary.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IIOStream;
class XRenderer;
class XSound;
class XMusic;
class XInput;
class GUIComponentDisplayer;

namespace Vantor::Asset
{
class RendererObjectMap;
class XDataFileAssets;
} // namespace Vantor::Asset

namespace Brellik::Gamebase
{
// A frame event: what changed in the frame (the Frame* types below), sent to its listeners.
struct tXFrameEvent
{
    int Type = 0;     // one of the Frame* types
    int Param1 = 0;   // meaning by type (the new width for FrameWindowResized)
    int Param2 = 0;   // meaning by type (the new height for FrameWindowResized)
    std::string Text; // the line of FrameConsoleLine
};

// Frame event types.
inline constexpr int FrameRendererChanged = 1; // a renderer was loaded or switched
inline constexpr int FrameSoundChanged = 2;    // the sound interface changed
inline constexpr int FrameInputChanged = 3;    // the input interface changed
inline constexpr int FrameWindowResized = 4; // the window's client size changed (Param1 width, Param2 height)
inline constexpr int FrameConsoleLine = 6;   // a console line was entered (Text)
inline constexpr int FrameShuttingDown = 8;  // the program is shutting down
inline constexpr int FrameMusicChanged = 9;  // the music interface changed
inline constexpr int FrameBeforeModeSwitch = 10; // a switch between window and full screen is about to happen
inline constexpr int FrameAfterModeSwitch = 11;  // that switch happened

// Default plug-in libraries (stored names; the platform maps them to its files).
inline constexpr const char* DefaultRendererLibrary = "GfxCore.dll"; // the renderer library's stored name
inline constexpr const char* DefaultSoundLibrary = "SfxCore.dll";    // the sound library's stored name
inline constexpr const char* DefaultMusicLibrary = "TuneCore.dll";   // the music library's stored name
inline constexpr const char* DefaultInputLibrary = "CtlCore.dll";    // the input library's stored name

// The frame's data and plug-in slots: settings, command line, render frame, main window,
// text database and the sound, music and input interfaces. CXFrameApp adds the program.
class Framework : public EventProducer<tXFrameEvent>, public LocalRegistry
{
public:
    Framework();
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // Writes the settings chunk (key bindings, volumes, library names, display settings).
    virtual bool SaveSettings(IIOStream& stream);
    // False for a missing, foreign or damaged chunk (the reason then in
    // m_SettingsProblem); the defaults stay.
    virtual bool LoadSettings(IIOStream& stream);
    // "vantor.cfg" in the per-user folder through LoadSettings and SaveSettings: a
    // damaged file is kept aside as "vantor.cfg.bad" with a warning, and the file is
    // replaced in one step when written (framework/SettingsFile.h).
    bool LoadSettingsFromUserFile();
    bool SaveSettingsToUserFile(); // false when the file could not be written
    // The base frame has no renderer: sends frame event 1 and returns false.
    virtual bool LoadRenderer(const char* libraryName);
    // The base part: display switches, sound, input and music.
    virtual bool InitPlugins();
    // The base part: sound, music, input.
    virtual void FreePlugins();
    // Tells the states the program lost the focus (CXFrameApp passes it on).
    virtual void BroadcastDeactivated() {}
    // Tells the states the program has the focus again.
    virtual void BroadcastActivated() {}

    // Each returns the loaded interface, or null (sound and music then fall back to
    // the silent objects).
    XSound* LoadSound(const char* libraryName);
    // The music interface, or null (the silent music then stands in).
    XMusic* LoadMusic(const char* libraryName);
    XInput* LoadInput(const char* libraryName); // the input interface, or null

    // The command line as one text (arguments with spaces in double quotes).
    void SetCommandLine(const std::string& commandLine);
    void SetCommandLine(int argc, const char* const* argv);
    const std::string& GetCommandLine() const { return m_CommandLine; } // the command line as one text
    // Splits the stored command line into m_Arguments.
    void ParseCommandLine();
    // A space ends an argument; a double quote runs to the next one (quotes dropped);
    // empty arguments are dropped.
    static std::vector<std::string> SplitCommandLine(const std::string& commandLine);
    // True when an argument is "-name" or "/name" exactly.
    bool HasSwitch(const std::string& name) const;
    // The arguments as ParseCommandLine split them.
    const std::vector<std::string>& Arguments() const { return m_Arguments; }

    // Stores the project and per-user folder, creates the folder, loads the project.
    bool SetAssetProject(const std::string& projectFile, const std::string& userFolder);
    // The full path of a file in the per-user folder.
    std::string GetUserFilePath(const std::string& fileName) const;

    XSound* Sound() const { return m_pSound; } // the sound interface (the silent sound when none loaded)
    XMusic* Music() const { return m_pMusic; } // the music interface (the silent music when none loaded)
    XInput* Input() const { return m_pInput; } // the input interface, or null
    RenderFrame& GetRenderFrame() { return m_RenderFrame; }    // the size and window of the drawing area
    Vantor::Win32Window& MainWindow() { return m_MainWindow; } // the main window object
    tFrameSettings& Settings() { return m_Settings; }          // the settings kept in "vantor.cfg"
    // The text database of the asset project.
    Brellik::Database::Database& TextDatabase() { return m_TextDatabase; }

protected:
    static void OnRegistryChanged(void* context, const std::string& key, int kind);
    void InstallNullSound();
    void InstallNullMusic();

    // Key bindings, volumes, library names and the stored display settings.
    tFrameSettings m_Settings;
    // Why the last LoadSettings refused its stream (empty when it did not).
    std::string m_SettingsProblem;
    std::string m_CommandLine;
    RenderFrame m_RenderFrame;
    Platform::LibraryHandle m_hSoundLibrary = nullptr;
    Platform::LibraryHandle m_hInputLibrary = nullptr;
    Platform::LibraryHandle m_hMusicLibrary = nullptr;
    Platform::LibraryHandle m_hRendererLibrary = nullptr;
    Vantor::Win32Window m_MainWindow;
    std::vector<std::string> m_Arguments;
    std::string m_AssetProject;
    std::string m_UserFolder;
    XMusic* m_pMusic = nullptr;
    XSound* m_pSound = nullptr;
    XInput* m_pInput = nullptr;
    bool m_pSoundIsNull = false; // m_pSound is the silent object (never released here)
    bool m_pMusicIsNull = false;
    Brellik::Database::Database m_TextDatabase;
    std::string m_WindowClassName = "XFrameWndClass";
    int m_ChangeStateId = 0;
    int m_PushStateId = 0;
    int m_PopStateId = 0;
    int m_PopAnyStateId = 0;
    int m_ShutDownId = 0;
};

// The program skeleton a program derives its application class from: main window and its
// procedure, plug-ins, fixed-step main loop, state stack, GUI, console, start-up and shut-down.
class CXFrameApp : public Console,
                   public EventListener<tXFrameEvent>,
                   public IGlobalEventListener,
                   public Framework,
                   public IConsoleHost
{
public:
    // The fixed step: 0.05 stored in single precision, widened.
    static constexpr double FixedStepLength = static_cast<double>(0.05f);
    // The most fixed steps one frame runs; a longer backlog is dropped.
    static constexpr int MaxFixedSteps = 25;
    // A frame that took longer than this counts as no time at all (a debugger stop).
    static constexpr double MaxElapsed = 10.0;

    CXFrameApp();
    ~CXFrameApp() override;

    // The program's start after the window and settings: load the plug-ins (InitPlugins) and
    // push the first state. False ends the program (exit code 1).
    virtual bool InitGame() { return true; }
    // The main window is gone.
    virtual void WindowDestroyed() {}
    // Reads the settings, calls InitGame, runs the main loop until the quit flag, shuts down. The exit code.
    virtual int Run();
    // Draws the frame inside the renderer's scene: the states' screens and the GUI.
    virtual void Render(XRenderer* renderer);
    // Called once per frame after the states' Update, with the elapsed seconds.
    virtual void UpdateFrame(float elapsedSeconds) = 0;
    // Called once per fixed step (0.05 s) after the current state's FixedUpdate.
    virtual void FixedStep() {}
    // The main window's message handler: sizes, activation, keys, mouse, close.
    virtual Platform::LRESULT WindowProc(uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam);

    // Over a renderer that was running (the console's "SwitchRenderer"), the new one
    // is initialised on the same window and everything that held objects of the old
    // one takes the new one's (GUI, console, cursor); frame event 1 tells the rest.
    // False without a name or when the new renderer cannot start.
    bool LoadRenderer(const char* libraryName) override;
    bool InitPlugins() override;
    void FreePlugins() override;

    // The state stack as the loop and the window procedure use it; the defaults go
    // to the state manager. RenderStates draws the states' screens (bottom of the
    // stack first) and then every other top-level GUI component through the GUI
    // displayer, restoring the renderer's viewport before each.
    virtual void FixedUpdateStates() { m_StateManager.FixedUpdateCurrent(); }
    // The states' Update with the elapsed seconds.
    virtual void UpdateStates(float elapsedSeconds) { m_StateManager.UpdateStates(elapsedSeconds); }
    virtual void PopAllStates() { m_StateManager.PopAllStates(); } // pops every state
    virtual void RenderStates(XRenderer* renderer); // draws the states' screens and the other GUI components
    // Tells the states they lost the focus.
    void BroadcastDeactivated() override { m_StateManager.BroadcastActivation(false); }
    // Tells the states they have it again.
    void BroadcastActivated() override { m_StateManager.BroadcastActivation(true); }
    GUIGameStateManager& StateManager() { return m_StateManager; } // the state stack
    GUIComponentDisplayer& GUI() { return *m_pGUI; }               // the GUI displayer (the "GUI" service)
    // The GUI settings, descriptions and text table of the asset project.
    GUI::Loader& GUILoader() { return m_GUILoader; }

    // What the console needs of the frame.
    XRenderer* ConsoleRenderer() override { return m_pRenderer; }
    XInput* ConsoleInput() override { return m_pInput; }
    Brellik::IEnvironment* ConsoleEnvironment() override; // the process's service environment
    void* ConsoleWindow() override { return m_MainWindow.m_hWnd; }
    void InvalidateConsoleWindow() override { m_MainWindow.Invalidate(); }
    int ConsoleClientHeight() override { return m_RenderFrame.Height; } // the client area's height in pixels
    void SendConsoleLine(const std::string& line) override;
    void QuitFromConsole() override { Quit(0); }
    Brellik::LocalRegistry* ConsoleRegistry() override { return this; } // the settings registry
    bool SwitchRendererFromConsole(const std::string& library) override
    {
        return LoadRenderer(library.c_str());
    }

    // The main window's caption; takes effect when CreateMainWindow makes the window.
    void SetWindowTitle(const std::string& title) { m_WindowTitle = title; }
    const std::string& WindowTitle() const { return m_WindowTitle; } // the main window's caption
    // Makes the 800 x 600 main window (centred) and the data file assets; false when no window opens.
    bool CreateMainWindow();
    // Switches a full-screen display to that mode; in a window nothing changes.
    void SetDisplayMode(int width, int height, int depth);
    // Switches between window and full screen (frame events 10 and 11 around it).
    void ToggleFullscreen();
    // Keeps the mouse inside a client rectangle; an empty one frees it.
    void ClipCursorToClient(const tRect& rect);
    // Draws the software cursor at (x, y), when one is set.
    void DrawCursor(int x, int y);

    // 4: absolute seconds; 6: seconds since the previous command-6 call (0 first).
    double QueryTimer(int command);
    // Replaces the clock (absolute seconds); null restores the performance counter.
    void SetClock(std::function<double()> clock);

    // The per-frame elapsed time as the loop uses it: over MaxElapsed counts as 0.
    static float ClampElapsed(double elapsed);
    // Runs the fixed steps owed at `now`, at most MaxFixedSteps; when more would be
    // needed lastStep jumps to now and the backlog is dropped. Returns the steps run.
    static int RunFixedSteps(double now, double& lastStep, double stepLength,
                             const std::function<void()>& step);

    // One pass of the main loop's frame (timing, steps, updates, events, drawing).
    void RunFrame();
    // Message handling and frames until the quit flag is set; then ShutDown.
    void MainLoop();
    // Pops the states, writes "vantor.cfg", frees the GUI, renderer resources and plug-ins.
    void ShutDown();
    // Sets the quit flag: the main loop ends after this frame and shuts down.
    void Quit(int exitCode);

    // Frame event and named-event reception.
    bool ProcessEvent(const tXFrameEvent& event) override;
    void ProcessEvent(const tGlobalEvent& event) override;

    bool IsActive() const { return m_Active; }                  // true while the main window has the focus
    bool IsQuitting() const { return m_Quit; }                  // true once Quit was called
    int ExitCode() const { return m_ExitCode; }                 // the exit code Run returns
    XRenderer* Renderer() const { return m_pRenderer; }         // the renderer interface, or null
    int ScreenshotCount() const { return m_ScreenshotCounter; } // screenshots saved so far (F3)
    long FramesRun() const { return m_FramesRun; }              // frames run so far
    // The debug channels (the "Logger" service).
    Brellik::Debug::DebugService& Debug() { return m_DebugService; }

    // The application the main window's procedure talks to (the one that created it).
    static CXFrameApp* MainApp();

protected:
    static Platform::LRESULT ClassWindowProc(Platform::WindowHandle window, uint32_t message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam);
    static Platform::LRESULT MainAppHandler(void* context, Platform::WindowHandle window, uint32_t message,
                                            Platform::WPARAM wParam, Platform::LPARAM lParam);
    void ApplyOurSwitches();
    void ShowSplash();
    // Draws the splash once a renderer exists: black, "loading..." centred in white.
    void DrawSplash();
    void OnEnvironment(int kind, const std::string& name, const std::string& text, IService* service);
    void OnWindowSized();
    // The window's client size into the settings while it is a window (in full
    // screen the size from before stays), so that the next start opens it alike.
    void RememberWindowSize();
    // The stored window size if it is one to use on this screen, else none (0 x 0)
    // and the window keeps its default size; then the window is given it.
    void ApplyStoredWindowSize();
    // Centres the main window on the screen at the player's window size, or at
    // the given size when none is kept.
    void PlaceWindow(int width, int height);
    void HandleCopyData(const Platform::tCopyData* data);
    void ReleaseRenderer();
    // Initialises the loaded renderer on the main window at the render frame's size,
    // then reads its actual size and format back. False when it fails.
    bool InitializeRenderer();
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects);
    // F3: the screen into the next free "shotN.tga" (Screenshots.h says where), and
    // a line on the screen naming the file or saying that it failed.
    void TakeScreenshot(double now);
    // The line over everything, drawn with the console's font.
    void DrawNotice(double now);
    // After a frame: waits out the rest of its slot at the display's refresh rate
    // (FramePacer.h); not in runs with a fixed frame time, nor without a window.
    void PaceFrame();

    Brellik::Debug::DebugService m_DebugService;
    std::string m_WindowTitle = "Quorvane - Gloamrun";
    double m_LastFrameTime = 0.0;
    double m_LastFixedStepTime = 0.0;
    double m_FixedStepLength = FixedStepLength;
    int m_ExitCode = 0;
    int m_ScreenshotCounter = 0; // the number of the last shot taken
    Brellik::Gamebase::FrameNotice m_Notice;
    std::string m_ConsoleLine;
    bool m_Active = false;
    int m_IconId = 106;
    int m_SplashBitmapId = 0;
    tImageSection m_CursorImage;
    int m_CursorHotSpotX = 0;
    int m_CursorHotSpotY = 0;
    uint32_t m_CursorColor = 0xFFFFFFFF;
    bool m_CursorVisible = true;
    bool m_SoftwareCursor = false;
    XFont* m_ConsoleFont = nullptr;
    tRect m_CursorClip;
    bool m_Quit = false;
    // True while the main loop empties the queue before a frame it will draw.
    bool m_FrameFollows = false;
    XRenderer* m_pRenderer = nullptr;
    tRect m_PresentSource;
    tRect m_PresentDestination;

    std::unique_ptr<Vantor::Asset::XDataFileAssets> m_DataFileAssets;
    bool m_SplashPending = false;
    // The process's GUI displayer (the "GUI" service), its loader and the state
    // manager's way to it; declared before the manager, which uses them until it goes.
    GUIComponentDisplayer* m_pGUI = nullptr;
    GUI::Loader m_GUILoader;
    DisplayerScreenHost m_ScreenHost;
    GUIGameStateManager m_StateManager;
    GameStateEvents m_StateEvents{m_StateManager};

    // Timing: the clock, the previous command-6 time, the fixed frame time of
    // "/frametime:S" (0 = real time) and the frame limit of "/frames:N" (0 = none).
    std::function<double()> m_Clock;
    double m_PreviousQuery = -1.0;
    double m_FixedFrameTime = 0.0;
    double m_VirtualTime = 0.0;
    Brellik::Gamebase::FramePacer m_Pacer;
    int m_PacerRate = -1; // the display rate the pacer was given last
    double m_PacedSince = 0.0;
    int m_PacedFrames = 0;
    long m_FrameLimit = 0;
    long m_FramesRun = 0;
    int m_MouseX = 0;
    int m_MouseY = 0;
};
} // namespace Brellik::Gamebase
