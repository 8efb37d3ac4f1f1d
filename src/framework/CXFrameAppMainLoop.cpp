// CXFrameApp's run: start-up, the fixed-step main loop, one frame, shut-down.
#include "framework/CXFrameApp.h"

#include "assets/DataFileAssets.h"
#include "core/EventQueue.h"
#include "core/Log.h"
#include "framework/CXFrameAppShared.h"
#include "graphics/ImageData.h"
#include "gui/GUIComponentDisplayer.h"
#include "interfaces/XInput.h"
#include "interfaces/XRenderer.h"
#include "io/AppPath.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <cstdlib>
#include <cstring>

namespace Brellik::Gamebase
{
using FrameShared::mainApp;

// ---- timing ------------------------------------------------------------------

void CXFrameApp::SetClock(std::function<double()> clock)
{
    // Replacing the time source also resets m_PreviousQuery to a negative value, so the next
    // command-6 query returns 0 instead of a difference between readings of two different clocks.
    m_Clock = std::move(clock);
    m_PreviousQuery = -1.0;
}

// Command 4 returns the current time in seconds. Command 6 returns the seconds since the previous
// command-6 query, or 0 on the first one. Any other command returns 0. Only command 6 moves
// m_PreviousQuery, so command-4 reads never shorten the next elapsed value.
double CXFrameApp::QueryTimer(int command)
{
    double now = 0.0;
    // Without a clock set, performance-counter ticks divided by ticks per second give seconds.
    if (m_Clock)
        now = m_Clock();
    else
        now = static_cast<double>(Platform::PerformanceCounter()) /
              static_cast<double>(Platform::PerformanceFrequency());
    if (command == 4)
        return now;
    if (command == 6)
    {
        double elapsed = m_PreviousQuery < 0.0 ? 0.0 : now - m_PreviousQuery;
        m_PreviousQuery = now;
        return elapsed;
    }
    return 0.0;
}

float CXFrameApp::ClampElapsed(double elapsed)
{
    // A gap over MaxElapsed counts as zero, not as MaxElapsed, so per-frame updates skip a long
    // stall instead of jumping across it.
    float value = static_cast<float>(elapsed);
    return value > MaxElapsed ? 0.0f : value;
}

// Calls step once for each whole stepLength owed since lastStep and moves lastStep by exactly
// stepLength each time, so any remainder carries to the next call. Example: stepLength 0.01, now -
// lastStep 0.035 gives 3 steps, lastStep moves by 0.03 and 0.005 stays owed. A non-positive
// stepLength runs nothing and leaves lastStep unchanged.
int CXFrameApp::RunFixedSteps(double now, double& lastStep, double stepLength,
                              const std::function<void()>& step)
{
    if (stepLength <= 0.0)
        return 0;
    float behind = static_cast<float>(now - lastStep);
    int steps = 0;
    while (behind >= stepLength)
    {
        // The cap is checked before each step, so at most MaxFixedSteps steps run in one call
        // however far behind the clock is.
        if (steps == MaxFixedSteps)
        {
            lastStep = now; // the backlog is dropped
            break;
        }
        // An empty step still advances time, so the backlog is consumed either way.
        if (step)
            step();
        behind -= static_cast<float>(stepLength);
        lastStep += stepLength;
        ++steps;
    }
    return steps;
}

// ---- run -----------------------------------------------------------------------

void CXFrameApp::ApplyOurSwitches()
{
    // The last valid occurrence of each switch wins, and invalid ones are logged and skipped.
    // "/frametime:S" swaps the real clock for m_VirtualTime, which RunFrame advances by S each
    // frame, so timing no longer depends on the machine. "/frames:N" sets the frame after which
    // RunFrame posts the shut-down.
    for (const std::string& argument : m_Arguments)
    {
        if (argument.rfind("/frametime:", 0) == 0)
        {
            char* end = nullptr;
            const char* text = argument.c_str() + std::strlen("/frametime:");
            double seconds = std::strtod(text, &end);
            // The whole text must parse, and the value must be positive and no more than
            // MaxElapsed, because a larger step would be zeroed by ClampElapsed. "/frametime:0.02"
            // is accepted, "/frametime:0.02x" fails on *end, and NaN fails the !(seconds > 0.0)
            // test.
            if (end == text || *end || !(seconds > 0.0) || seconds > MaxElapsed)
            {
                LogWarning("CXFrameApp::Run bad frame time %s", argument.c_str());
                continue;
            }
            m_FixedFrameTime = seconds;
            m_VirtualTime = 0.0;
            SetClock([this] { return m_VirtualTime; });
        }
        else if (argument.rfind("/frames:", 0) == 0)
        {
            char* end = nullptr;
            const char* text = argument.c_str() + std::strlen("/frames:");
            long frames = std::strtol(text, &end, 10);
            if (end == text || *end || frames <= 0)
            {
                LogWarning("CXFrameApp::Run bad frame count %s", argument.c_str());
                continue;
            }
            m_FrameLimit = frames;
        }
    }
}

void CXFrameApp::ShowSplash()
{
    // Our platform has no drawing of its own before a renderer exists: the splash
    // is drawn as soon as the renderer is loaded, while the rest of the game loads.
    Debug::LogInfoText("loading...");
    m_SplashPending = true;
    if (m_pRenderer)
        DrawSplash();
}

void CXFrameApp::DrawSplash()
{
    // The flag is cleared first, so a failed BeginScene does not leave the splash owed.
    m_SplashPending = false;
    if (!m_pRenderer || !m_pRenderer->BeginScene())
        return;
    const int width = m_pRenderer->Width();
    const int height = m_pRenderer->Height();
    m_pRenderer->SetupFrame(1, 1);
    m_pRenderer->SetDrawMode(2);
    m_pRenderer->FillRect(0, 0, width, height, 0xFF000000, 0, 0, 0, 0);
    // The GUI's default font is preferred over the renderer's. The text is centred: a width of 800
    // and text 100 wide put it at x 350.
    XFont* font = m_pGUI->DefaultFont ? m_pGUI->DefaultFont : m_pRenderer->CreateDefaultFont();
    if (font)
    {
        const char* text = "loading...";
        m_pRenderer->SetDrawMode(3);
        m_pRenderer->DrawText(font, (width - font->TextWidth(text)) / 2, (height - font->LineHeight()) / 2,
                              text, 0xFFFFFFFF, 0);
    }
    m_pRenderer->EndScene();
    m_pRenderer->Present(nullptr, nullptr);
}

int CXFrameApp::Run()
{
    // Set before anything else, so window messages arriving during start-up find the running
    // application.
    mainApp = this;
    ParseCommandLine();
    ApplyOurSwitches();

    LoadSettingsFromUserFile();
    int32_t width = 0, height = 0;
    if (StoredClientSize(m_Settings, width, height))
    {
        m_RenderFrame.Width = width;
        m_RenderFrame.Height = height;
        // A stored pixel format below 15 bits per pixel is ignored and the current format is kept.
        if (Graphic::BitsPerPixel(static_cast<Graphic::ImageFormat>(m_Settings.PixelFormat)) >= 15)
            m_RenderFrame.PixelFormat = m_Settings.PixelFormat;
        m_RenderFrame.Fullscreen = m_Settings.Fullscreen;
    }
    ApplyStoredWindowSize();

    // Logging switches are applied after the settings have loaded.
    for (const std::string& argument : m_Arguments)
        if (argument.rfind("/log:", 0) == 0 || argument.rfind("/logtofile:", 0) == 0)
            m_DebugService.ApplyCommandLineArgument(argument);

    ShowSplash();
    Print("XFrameApp Vantor 1.0 InitInstance done");
    AddListener(this);

    if (!InitGame())
    {
        // The plug-ins first, as at shut-down: the loaded ones still hold their
        // assets in the loader, which would report them as leaked.
        LoadRenderer(nullptr);
        Framework::FreePlugins();
        InstallNullSound();
        InstallNullMusic();
        if (m_DataFileAssets)
            m_DataFileAssets->ReleaseDataFileAssets();
        // A start that failed must not look like a clean exit to whoever started us.
        if (m_ExitCode == 0)
            m_ExitCode = 1;
        if (m_MainWindow.m_hWnd)
            Platform::DestroyWindow(m_MainWindow.m_hWnd);
        mainApp = nullptr;
        return m_ExitCode;
    }

    // Both start times are set to now, so the first frame owes no fixed steps for the time spent
    // starting up.
    m_LastFrameTime = m_LastFixedStepTime = QueryTimer(4);
    MainLoop();
    // Also reached when MainLoop returns on a quit message without calling ShutDown.
    FreePlugins();
    return m_ExitCode;
}

void CXFrameApp::MainLoop()
{
    // When inactive, the loop blocks on GetMessage. When active, it drains every pending message
    // and then runs one frame. GetMessage returning 0 or less ends the loop without ShutDown;
    // m_Quit ends it through ShutDown.
    if (m_Quit)
        return;
    Platform::tMsg msg;
    for (;;)
    {
        // Without a window nothing can activate us: run as if active.
        bool active = m_Active || !m_MainWindow.m_hWnd;
        if (!active)
        {
            if (Platform::GetMessage(msg) <= 0)
                return;
            Platform::TranslateMessage(msg);
            Platform::DispatchMessage(msg);
        }
        else
        {
            // While true, WM_PAINT skips its own drawing, since RunFrame draws right after the
            // queue is empty.
            m_FrameFollows = true;
            // PeekMessage only tests for a message; GetMessage then removes it.
            while (Platform::PeekMessage(msg, false))
            {
                if (Platform::GetMessage(msg) <= 0)
                {
                    m_FrameFollows = false;
                    return;
                }
                Platform::TranslateMessage(msg);
                Platform::DispatchMessage(msg);
                // Draining stops at a quit, so ShutDown runs before any remaining messages are
                // handled.
                if (m_Quit)
                    break;
            }
            m_FrameFollows = false;
            if (!m_Quit)
                RunFrame();
        }
        if (m_Quit)
        {
            ShutDown();
            return;
        }
    }
}

void CXFrameApp::RunFrame()
{
    // Virtual time advances before both reads, so each frame sees exactly m_FixedFrameTime
    // elapsed.
    if (m_FixedFrameTime > 0.0)
        m_VirtualTime += m_FixedFrameTime;
    double now = QueryTimer(4);
    float elapsed = ClampElapsed(QueryTimer(6));
    // With the console open, the game pauses: elapsed is zero, and the fixed-step start follows
    // now, so no steps run and no backlog builds up.
    if (IsConsoleVisible())
    {
        elapsed = 0.0f;
        m_LastFrameTime = now;
        m_LastFixedStepTime = now;
    }

    // Each fixed step updates the states, runs FixedStep and handles the events queued so far. A
    // fixed frame time of 0.02 with a step length of 0.01 gives two steps per frame.
    RunFixedSteps(now, m_LastFixedStepTime, m_FixedStepLength,
                  [this]
                  {
                      FixedUpdateStates();
                      FixedStep();
                      EventProducer<tXFrameEvent>::ProcessQueuedEvents();
                  });
    m_LastFrameTime = now;

    if (m_pInput)
        m_pInput->Update(elapsed);

    if (m_pRenderer && m_pInput && m_pInput->WasRawKeyPressed(0x3D))
        TakeScreenshot(now);

    UpdateStates(elapsed);
    m_pGUI->Update(elapsed);
    UpdateFrame(elapsed);
    if (m_DataFileAssets)
        m_DataFileAssets->AnimateTilesets(elapsed);
    EventProducer<tXFrameEvent>::ProcessQueuedEvents();
    ++m_FramesRun;
    // "/frames:N": the shut-down is taken with this frame's events.
    if (m_FrameLimit > 0 && m_FramesRun == m_FrameLimit)
        GetEventQueue().PostEvent("App.ShutDown", 0, 0, 0, 0);
    GetEventQueue().ProcessEvents();

    // If BeginScene fails, drawing is skipped but PaceFrame still runs.
    if (m_pRenderer && m_pRenderer->BeginScene())
    {
        Render(m_pRenderer);
        DrawCursor(m_MouseX, m_MouseY);
        if (IsConsoleVisible())
            DrawConsole(*m_pRenderer);
        DrawNotice(now);
        m_pRenderer->EndScene();
        // A zero-width rectangle passes nullptr, which stands for the whole surface.
        m_pRenderer->Present(m_PresentSource.Width() ? &m_PresentSource : nullptr,
                             m_PresentDestination.Width() ? &m_PresentDestination : nullptr);
    }
    PaceFrame();
}

void CXFrameApp::ShutDown()
{
    // States are popped and FrameShuttingDown is sent while the GUI, renderer and plug-ins are
    // still alive.
    PopAllStates();
    tXFrameEvent event;
    event.Type = FrameShuttingDown;
    SendEvent(event);

    // The windowed size is captured before the settings are filled in and written.
    RememberWindowSize();
    m_Settings.ClientWidth = m_RenderFrame.Width;
    m_Settings.ClientHeight = m_RenderFrame.Height;
    m_Settings.PixelFormat = m_RenderFrame.PixelFormat;
    m_Settings.Fullscreen = m_RenderFrame.Fullscreen;
    if (!SaveSettingsToUserFile())
        LogError("CXFrameApp::ShutDown cannot write %s", GetUserFilePath(SettingsFileName).c_str());

    // GUI children go before the renderer's resources and the plug-ins. Destroying the window last
    // leads to WM_DESTROY, which posts the quit message.
    m_pGUI->DeleteChildren(false);
    if (m_pRenderer)
        m_pRenderer->ReleaseResources();
    FreePlugins();
    if (m_DataFileAssets)
        m_DataFileAssets->ReleaseDataFileAssets();
    if (m_MainWindow.m_hWnd)
        Platform::DestroyWindow(m_MainWindow.m_hWnd);
}

void CXFrameApp::Quit(int exitCode)
{
    // Only sets flags. MainLoop sees m_Quit after the current message or frame, so shut-down never
    // runs inside the caller.
    m_ExitCode = exitCode;
    m_Quit = true;
}

void CXFrameApp::Render(XRenderer* renderer)
{
    if (!renderer)
        return;
    renderer->SetupFrame(1, 1);
    renderer->SetRenderState(1, 0, 0);
    tRect viewport;
    // The viewport is read once and restored after the states draw, so no state can leave it
    // changed.
    renderer->GetViewport(viewport);
    renderer->SetViewport(viewport);
    RenderStates(renderer);
    renderer->SetViewport(viewport);
}

void CXFrameApp::RenderStates(XRenderer* renderer)
{
    m_pGUI->SetRenderer(renderer);
    // The GUI is resized only when its size differs from the render frame.
    if (m_pGUI->WindowWidth != m_RenderFrame.Width || m_pGUI->WindowHeight != m_RenderFrame.Height)
        m_pGUI->SetWindowSize(m_RenderFrame.Width, m_RenderFrame.Height);
    tRect viewport;
    renderer->GetViewport(viewport);
    std::vector<GUI::Component*> screens;
    // Screens are collected in the state manager's order, and only from GUI states that have one.
    // The viewport is restored before each screen is displayed.
    for (IGameState* state : m_StateManager.States())
        if (auto* guiState = dynamic_cast<GUIGameState*>(state); guiState && guiState->Screen)
            screens.push_back(guiState->Screen);
    m_pGUI->DisplayInOrder(screens, [renderer, &viewport] { renderer->SetViewport(viewport); });
}

} // namespace Brellik::Gamebase
