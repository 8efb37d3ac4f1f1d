#include "framework/CXFrameApp.h"

#include "assets/DataFileAssets.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "core/Log.h"
#include "framework/interfaces/XInput.h"
#include "framework/interfaces/XMusic.h"
#include "framework/interfaces/XRenderer.h"
#include "framework/interfaces/XSound.h"
#include "graphics/ImageData.h"
#include "graphics/ImageFormatManager.h"
#include "gui/GUIComponentDisplayer.h"
#include "io/AppPath.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Brellik::Gamebase
{
namespace
{
constexpr const char* kWindowTitle = "Quorvane - Gloamrun";
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

CXFrameApp* mainApp = nullptr;

// Services the application registers, in the order they are removed again.
constexpr const char* kOwnServices[] = {"GlobalRegistry", "GlobalQueue", "ImageLoader", "Logger",
                                        "WindowFrame"};

void SetOwnService(const char* name, IService* service)
{
    IEnvironment& environment = Brellik::GetEnvironment();
    if (!environment.GetService(name))
        environment.SetService(name, service);
}

void RemoveOwnService(const char* name, IService* service)
{
    IEnvironment& environment = Brellik::GetEnvironment();
    if (environment.GetService(name) == service)
        environment.RemoveService(name);
}

int LowWord(uintptr_t value)
{
    return static_cast<int>(value & 0xFFFF);
}
} // namespace

// ---- Framework ---------------------------------------------------------------

Framework::Framework()
{
    AddRegistryListener(&Framework::OnRegistryChanged, this);
}

Framework::~Framework()
{
    RemoveRegistryListener(&Framework::OnRegistryChanged, this);
}

void Framework::OnRegistryChanged(void* context, const std::string& key, int)
{
    Framework* frame = static_cast<Framework*>(context);
    if (key == "FX.Volume")
    {
        // Any text may arrive here ("[set]", the console): percentages only.
        frame->m_Settings.FXVolume = std::clamp(frame->GetInt(key), MinVolume, MaxVolume);
        if (frame->m_pSound)
            frame->m_pSound->SetVolume(frame->m_Settings.FXVolume, 1);
    }
    else if (key == "Music.Volume")
    {
        frame->m_Settings.MusicVolume = std::clamp(frame->GetInt(key), MinVolume, MaxVolume);
        if (frame->m_pMusic)
            frame->m_pMusic->SetVolume(frame->m_Settings.MusicVolume);
    }
    else if (key == "GUI.Language")
    {
        // Every table that has texts in that language switches to it; the GUI
        // loader re-translates the screens on the same change.
        const uint32_t language = static_cast<uint32_t>(frame->GetInt(key));
        for (const auto& [name, table] : frame->m_TextDatabase.Tables())
            if (table->HasSet(language))
                table->CurrentSet = language;
    }
}

bool Framework::SaveSettings(IIOStream& stream)
{
    return WriteSettings(stream, m_Settings);
}

bool Framework::LoadSettings(IIOStream& stream)
{
    return Gamebase::LoadSettings(stream, m_Settings, this, &m_SettingsProblem);
}

bool Framework::LoadSettingsFromUserFile()
{
    return LoadSettingsFile(GetUserFilePath(SettingsFileName),
                            [this](IIOStream& stream, std::string& problem)
                            {
                                m_SettingsProblem.clear();
                                const bool loaded = LoadSettings(stream);
                                problem = m_SettingsProblem;
                                return loaded;
                            });
}

bool Framework::SaveSettingsToUserFile()
{
    return SaveSettingsFile(GetUserFilePath(SettingsFileName),
                            [this](IIOStream& stream) { return SaveSettings(stream); });
}

void Framework::SetCommandLine(const std::string& commandLine)
{
    m_CommandLine = commandLine;
}

void Framework::SetCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        if (!argv || !argv[i])
            continue;
        std::string argument = argv[i];
        if (!line.empty())
            line += ' ';
        // An argument holding a double quote cannot be quoted; it is passed as is.
        if (argument.find(' ') != std::string::npos && argument.find('"') == std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    m_CommandLine = line;
}

std::vector<std::string> Framework::SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    for (char c : commandLine)
    {
        if (quoted)
        {
            if (c == '"')
            {
                quoted = false;
                if (!current.empty())
                    arguments.push_back(current);
                current.clear();
            }
            else
                current += c;
        }
        else if (c == '"')
        {
            if (!current.empty())
                arguments.push_back(current);
            current.clear();
            quoted = true;
        }
        else if (c == ' ')
        {
            if (!current.empty())
                arguments.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        arguments.push_back(current);
    return arguments;
}

void Framework::ParseCommandLine()
{
    m_Arguments = SplitCommandLine(m_CommandLine);
}

bool Framework::HasSwitch(const std::string& name) const
{
    for (const std::string& argument : m_Arguments)
        if (argument.size() == name.size() + 1 && (argument[0] == '-' || argument[0] == '/') &&
            argument.compare(1, std::string::npos, name) == 0)
            return true;
    return false;
}

bool Framework::SetAssetProject(const std::string& projectFile, const std::string& userFolder)
{
    m_AssetProject = projectFile;
    m_UserFolder = userFolder;
    if (!userFolder.empty() && CreateUserFolder(userFolder).empty())
    {
        LogError("Framework::SetAssetProject cannot create the user folder %s", userFolder.c_str());
        return false;
    }
    return Vantor::Asset::XAssetLoader::Instance().LoadProject(projectFile);
}

std::string Framework::GetUserFilePath(const std::string& fileName) const
{
    auto join = [](std::string path, const std::string& part)
    {
        if (part.empty())
            return path;
        if (!path.empty() && path.back() != '\\' && path.back() != '/')
            path += '/';
        return path + part;
    };
    return join(join(GetAppDataFolder(), m_UserFolder), fileName);
}

// ---- CXFrameApp: construction ------------------------------------------------

CXFrameApp::CXFrameApp() : m_pGUI(&GUIComponentDisplayer::Instance()), m_ScreenHost(*m_pGUI)
{
    SetConsoleHost(this);
    SetOwnService("GlobalRegistry", static_cast<LocalRegistry*>(this));
    SetOwnService("GlobalQueue", &GetEventQueue());
    SetOwnService("ImageLoader", &Graphic::ImageFormatManager::Instance());
    SetOwnService("Logger", &m_DebugService);
    SetOwnService("WindowFrame", &m_RenderFrame);
    SetOwnService("GUI", m_pGUI);
    m_GUILoader.SetDisplayer(m_pGUI);
    m_StateManager.SetScreenHost(&m_ScreenHost);
    Brellik::GetEnvironment().AddListener(&EnvironmentCallback<CXFrameApp, &CXFrameApp::OnEnvironment>, this);

    // The five application events are registered by the state events object.
    m_ChangeStateId = m_StateEvents.ChangeStateId();
    m_PushStateId = m_StateEvents.PushStateId();
    m_PopStateId = m_StateEvents.PopStateId();
    m_PopAnyStateId = m_StateEvents.PopAnyStateId();
    m_ShutDownId = m_StateEvents.ShutDownId();
    m_StateEvents.SetShutDownCallback(
        [](void* context, int exitCode) { static_cast<CXFrameApp*>(context)->Quit(exitCode); }, this);
    GetEventQueue().AddListener(this);
}

CXFrameApp::~CXFrameApp()
{
    if (m_MainWindow.m_hWnd)
        Platform::DestroyWindow(m_MainWindow.m_hWnd);
    if (mainApp == this)
        mainApp = nullptr;
    GetEventQueue().RemoveListener(this);
    RemoveOwnService("GlobalRegistry", static_cast<LocalRegistry*>(this));
    RemoveOwnService("GlobalQueue", &GetEventQueue());
    RemoveOwnService("ImageLoader", &Graphic::ImageFormatManager::Instance());
    RemoveOwnService("Logger", &m_DebugService);
    RemoveOwnService("WindowFrame", &m_RenderFrame);
    RemoveOwnService("GUI", m_pGUI);
    Brellik::GetEnvironment().RemoveListener(&EnvironmentCallback<CXFrameApp, &CXFrameApp::OnEnvironment>,
                                             this);
    // States still on the stack take their screens with them while the host lives.
    m_StateManager.PopAllStates();
    (void)kOwnServices;
}

void CXFrameApp::OnEnvironment(int kind, const std::string& name, const std::string& text, IService*)
{
    // The asset objects exist now: the GUI settings' font and edge pieces apply.
    if (kind == IEnvironment::ListenerServiceNotified && name == "GUI" && text == "AssetsLoaded")
        m_GUILoader.ApplySkinDefaults(*m_pGUI, &Brellik::GetEnvironment());
}

IEnvironment* CXFrameApp::ConsoleEnvironment()
{
    return &Brellik::GetEnvironment();
}

void CXFrameApp::SendConsoleLine(const std::string& line)
{
    tXFrameEvent event;
    event.Type = FrameConsoleLine;
    event.Text = line;
    SendEvent(event);
}

CXFrameApp* CXFrameApp::MainApp()
{
    return mainApp;
}

// ---- timing ------------------------------------------------------------------

void CXFrameApp::SetClock(std::function<double()> clock)
{
    m_Clock = std::move(clock);
    m_PreviousQuery = -1.0;
}

double CXFrameApp::QueryTimer(int command)
{
    double now = 0.0;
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
    float value = static_cast<float>(elapsed);
    return value > MaxElapsed ? 0.0f : value;
}

int CXFrameApp::RunFixedSteps(double now, double& lastStep, double stepLength,
                              const std::function<void()>& step)
{
    if (stepLength <= 0.0)
        return 0;
    float behind = static_cast<float>(now - lastStep);
    int steps = 0;
    while (behind >= stepLength)
    {
        if (steps == MaxFixedSteps)
        {
            lastStep = now; // the backlog is dropped
            break;
        }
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
    for (const std::string& argument : m_Arguments)
    {
        if (argument.rfind("/frametime:", 0) == 0)
        {
            char* end = nullptr;
            const char* text = argument.c_str() + std::strlen("/frametime:");
            double seconds = std::strtod(text, &end);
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
    m_SplashPending = false;
    if (!m_pRenderer || !m_pRenderer->BeginScene())
        return;
    const int width = m_pRenderer->Width();
    const int height = m_pRenderer->Height();
    m_pRenderer->SetupFrame(1, 1);
    m_pRenderer->SetDrawMode(2);
    m_pRenderer->FillRect(0, 0, width, height, 0xFF000000, 0, 0, 0, 0);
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
    mainApp = this;
    ParseCommandLine();
    ApplyOurSwitches();

    LoadSettingsFromUserFile();
    int32_t width = 0, height = 0;
    if (StoredClientSize(m_Settings, width, height))
    {
        m_RenderFrame.Width = width;
        m_RenderFrame.Height = height;
        if (Graphic::BitsPerPixel(static_cast<Graphic::ImageFormat>(m_Settings.PixelFormat)) >= 15)
            m_RenderFrame.PixelFormat = m_Settings.PixelFormat;
        m_RenderFrame.Fullscreen = m_Settings.Fullscreen;
    }
    ApplyStoredWindowSize();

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

    m_LastFrameTime = m_LastFixedStepTime = QueryTimer(4);
    MainLoop();
    FreePlugins();
    return m_ExitCode;
}

void CXFrameApp::MainLoop()
{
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
            m_FrameFollows = true;
            while (Platform::PeekMessage(msg, false))
            {
                if (Platform::GetMessage(msg) <= 0)
                {
                    m_FrameFollows = false;
                    return;
                }
                Platform::TranslateMessage(msg);
                Platform::DispatchMessage(msg);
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
    if (m_FixedFrameTime > 0.0)
        m_VirtualTime += m_FixedFrameTime;
    double now = QueryTimer(4);
    float elapsed = ClampElapsed(QueryTimer(6));
    if (IsConsoleVisible())
    {
        elapsed = 0.0f;
        m_LastFrameTime = now;
        m_LastFixedStepTime = now;
    }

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
    {
        ++m_ScreenshotCounter;
        std::string path = MakeAppPath("shot%d.tga", m_ScreenshotCounter);
        if (!m_pRenderer->SaveScreenshot(path.c_str()))
            LogWarning("CXFrameApp::RunFrame screenshot %s failed", path.c_str());
    }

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

    if (m_pRenderer && m_pRenderer->BeginScene())
    {
        Render(m_pRenderer);
        DrawCursor(m_MouseX, m_MouseY);
        if (IsConsoleVisible())
            DrawConsole(*m_pRenderer);
        m_pRenderer->EndScene();
        m_pRenderer->Present(m_PresentSource.Width() ? &m_PresentSource : nullptr,
                             m_PresentDestination.Width() ? &m_PresentDestination : nullptr);
    }
}

void CXFrameApp::ShutDown()
{
    PopAllStates();
    tXFrameEvent event;
    event.Type = FrameShuttingDown;
    SendEvent(event);

    RememberWindowSize();
    m_Settings.ClientWidth = m_RenderFrame.Width;
    m_Settings.ClientHeight = m_RenderFrame.Height;
    m_Settings.PixelFormat = m_RenderFrame.PixelFormat;
    m_Settings.Fullscreen = m_RenderFrame.Fullscreen;
    if (!SaveSettingsToUserFile())
        LogError("CXFrameApp::ShutDown cannot write %s", GetUserFilePath(SettingsFileName).c_str());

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
    renderer->GetViewport(viewport);
    renderer->SetViewport(viewport);
    RenderStates(renderer);
    renderer->SetViewport(viewport);
}

void CXFrameApp::RenderStates(XRenderer* renderer)
{
    m_pGUI->SetRenderer(renderer);
    if (m_pGUI->WindowWidth != m_RenderFrame.Width || m_pGUI->WindowHeight != m_RenderFrame.Height)
        m_pGUI->SetWindowSize(m_RenderFrame.Width, m_RenderFrame.Height);
    tRect viewport;
    renderer->GetViewport(viewport);
    std::vector<GUI::Component*> screens;
    for (IGameState* state : m_StateManager.States())
        if (auto* guiState = dynamic_cast<GUIGameState*>(state); guiState && guiState->Screen)
            screens.push_back(guiState->Screen);
    m_pGUI->DisplayInOrder(screens, [renderer, &viewport] { renderer->SetViewport(viewport); });
}

// ---- events ------------------------------------------------------------------

bool CXFrameApp::ProcessEvent(const tXFrameEvent& event)
{
    switch (event.Type)
    {
    case FrameRendererChanged:
    case FrameWindowResized:
        if (m_pRenderer && m_pRenderer->Width())
        {
            m_RenderFrame.Width = m_pRenderer->Width();
            m_RenderFrame.Height = m_pRenderer->Height();
            m_RenderFrame.Fullscreen = m_pRenderer->IsFullscreen();
            tRenderFrameEvent frameEvent;
            if (event.Type == FrameRendererChanged)
            {
                frameEvent.Type = RenderFrame::EventSizeChanged;
                frameEvent.Param1 = m_RenderFrame.Width;
                frameEvent.Param2 = m_RenderFrame.Height;
            }
            else
                frameEvent.Type = RenderFrame::EventDisplayChanged;
            m_RenderFrame.SendEvent(frameEvent);
        }
        if (event.Type == FrameRendererChanged)
            m_MainWindow.Invalidate();
        break;
    case FrameConsoleLine:
        ExecuteConsoleLine(event.Text);
        break;
    default:
        break;
    }
    return false;
}

void CXFrameApp::ProcessEvent(const tGlobalEvent& event)
{
    // State changes and "App.ShutDown" (through the callback set above).
    m_StateEvents.Handle(event);
}

// ---- main window -----------------------------------------------------------------

Platform::LRESULT CXFrameApp::ClassWindowProc(Platform::WindowHandle window, uint32_t message,
                                              Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<const Platform::tCreateStruct*>(lParam);
        CXFrameApp* app = create ? static_cast<CXFrameApp*>(create->lpCreateParams) : nullptr;
        Platform::SetWindowUserData(window, app);
        if (app)
            app->m_MainWindow.m_hWnd = window;
        return 1;
    }
    auto* app = static_cast<CXFrameApp*>(Platform::GetWindowUserData(window));
    if (!app)
        return Platform::DefWindowProc(window, message, wParam, lParam);
    if (app->m_MainWindow.m_SubclassManager.IsEmpty())
        return app->WindowProc(message, wParam, lParam);
    return app->m_MainWindow.m_SubclassManager.Dispatch(window, message, wParam, lParam);
}

Platform::LRESULT CXFrameApp::MainAppHandler(void* context, Platform::WindowHandle, uint32_t message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    return static_cast<CXFrameApp*>(context)->WindowProc(message, wParam, lParam);
}

bool CXFrameApp::CreateMainWindow()
{
    mainApp = this;
    int screenWidth = 0, screenHeight = 0;
    Platform::GetScreenSize(screenWidth, screenHeight);
    int x = screenWidth > kClientWidth ? (screenWidth - kClientWidth) / 2 : 0;
    int y = screenHeight > kClientHeight ? (screenHeight - kClientHeight) / 2 : 0;
    Platform::WindowHandle window = Platform::CreateWindow(kWindowTitle, x, y, kClientWidth, kClientHeight,
                                                           &CXFrameApp::ClassWindowProc, this);
    if (window)
    {
        m_MainWindow.m_hWnd = window;
        m_RenderFrame.Width = kClientWidth;
        m_RenderFrame.Height = kClientHeight;
        m_RenderFrame.WindowHandle = window;
        m_MainWindow.m_SubclassManager.AddHandler("MainApp", this, &CXFrameApp::MainAppHandler);
    }
    else
        m_MainWindow.m_hMenu = nullptr;

    if (!m_DataFileAssets)
        m_DataFileAssets = std::make_unique<Vantor::Asset::XDataFileAssets>(m_TextDatabase);
    m_DataFileAssets->LoadDataFileAssets();
    m_DataFileAssets->SetupGuiAssets(m_GUILoader.HandOff());
    return window != nullptr;
}

void CXFrameApp::OnWindowSized()
{
    if (!m_pRenderer)
        return;
    m_pRenderer->Reset();
    m_ConsoleFont = nullptr;
    ForgetConsoleFont();
    m_RenderFrame.Width = m_pRenderer->Width();
    m_RenderFrame.Height = m_pRenderer->Height();
    tRenderFrameEvent frameEvent;
    frameEvent.Type = RenderFrame::EventSizeChanged;
    frameEvent.Param1 = m_RenderFrame.Width;
    frameEvent.Param2 = m_RenderFrame.Height;
    m_RenderFrame.SendEvent(frameEvent);
    tXFrameEvent event;
    event.Type = FrameWindowResized;
    SendEvent(event);
}

void CXFrameApp::RememberWindowSize()
{
    if (!m_MainWindow.m_hWnd || m_RenderFrame.Fullscreen || (m_pRenderer && m_pRenderer->IsFullscreen()))
        return;
    int width = 0, height = 0;
    if (Platform::GetClientSize(m_MainWindow.m_hWnd, width, height) && width > 0 && height > 0)
    {
        m_Settings.WindowWidth = width;
        m_Settings.WindowHeight = height;
    }
}

void CXFrameApp::ApplyStoredWindowSize()
{
    int screenWidth = 0, screenHeight = 0;
    Platform::GetScreenSize(screenWidth, screenHeight);
    int32_t width = 0, height = 0;
    if (!StoredWindowSize(m_Settings, screenWidth, screenHeight, width, height))
    {
        // Not written back either: the next shut-down stores the real size.
        m_Settings.WindowWidth = 0;
        m_Settings.WindowHeight = 0;
        return;
    }
    PlaceWindow(width, height);
}

void CXFrameApp::PlaceWindow(int width, int height)
{
    if (!m_MainWindow.m_hWnd)
        return;
    // The picture is letterboxed in the window: a window size the player chose
    // stays, only without one does the window take the picture's size.
    if (m_Settings.WindowWidth > 0 && m_Settings.WindowHeight > 0)
    {
        width = m_Settings.WindowWidth;
        height = m_Settings.WindowHeight;
    }
    int screenWidth = 0, screenHeight = 0;
    Platform::GetScreenSize(screenWidth, screenHeight);
    Platform::SetWindowPosition(m_MainWindow.m_hWnd, (screenWidth - width) / 2, (screenHeight - height) / 2,
                                width, height);
}

void CXFrameApp::HandleCopyData(const Platform::tCopyData* data)
{
    if (!data || !data->lpData || data->cbData == 0)
        return;
    // cbData counts the terminating zero.
    std::string text(static_cast<const char*>(data->lpData), data->cbData - 1);
    static constexpr char kPrefix[] = "[set]";
    constexpr size_t prefixLength = sizeof(kPrefix) - 1;
    if (text.compare(0, prefixLength, kPrefix) != 0)
        return;
    size_t equals = text.find('=', prefixLength);
    if (equals == std::string::npos)
        return;
    SetValue(text.substr(prefixLength, equals - prefixLength), text.substr(equals + 1));
    m_MainWindow.Invalidate();
}

Platform::LRESULT CXFrameApp::WindowProc(uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    Platform::WindowHandle window = m_MainWindow.m_hWnd;
    switch (message)
    {
    case WM_DESTROY:
        WindowDestroyed();
        RemoveListener(this);
        Platform::PostQuitMessage(0);
        m_MainWindow.m_hWnd = nullptr;
        m_RenderFrame.WindowHandle = nullptr;
        return 0;
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
        OnWindowSized();
        break;
    case WM_ACTIVATE:
        m_Active = LowWord(wParam) != 0;
        if (m_CursorClip.Width())
        {
            if (m_Active)
            {
                tRect clip{0, 0, m_CursorClip.Width(), m_CursorClip.Height()};
                ClipCursorToClient(clip);
            }
            else
                Platform::ClipCursor(nullptr);
        }
        if (m_Active)
            BroadcastActivated();
        else
            BroadcastDeactivated();
        break;
    case WM_PAINT:
        if (m_pRenderer)
        {
            // The frame drawn once the queue is empty repaints the whole window; a
            // second picture before it (the window's first paint at start-up) is
            // work nobody sees.
            if (!m_FrameFollows && m_pRenderer->BeginScene())
            {
                Render(m_pRenderer);
                DrawCursor(m_MouseX, m_MouseY);
                if (IsConsoleVisible())
                    DrawConsole(*m_pRenderer);
                m_pRenderer->EndScene();
                m_pRenderer->Present(m_PresentSource.Width() ? &m_PresentSource : nullptr,
                                     m_PresentDestination.Width() ? &m_PresentDestination : nullptr);
            }
            Platform::ValidateWindow(window);
            break;
        }
        if (IsConsoleVisible())
        {
            // The console without a renderer has no drawing surface on this platform.
            Platform::ValidateWindow(window);
            break;
        }
        // The black-or-white fill of a window without renderer; the platform has no
        // drawing of its own, but the random draw stays so that runs repeat alike.
        (void)(std::rand() % 2);
        Platform::ValidateWindow(window);
        return 0;
    case WM_CLOSE:
        Quit(0);
        return 0;
    case WM_ERASEBKGND:
        if (m_pRenderer)
            return 1;
        break;
    case WM_SETCURSOR:
        if (LowWord(static_cast<uintptr_t>(lParam)) == static_cast<int>(Platform::HTCLIENT))
        {
            Platform::SetCursorVisible(m_CursorVisible && !m_SoftwareCursor);
            return 1;
        }
        break;
    case WM_MOUSEMOVE:
        m_MouseX = static_cast<int16_t>(lParam & 0xFFFF);
        m_MouseY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        break;
    case WM_COPYDATA:
        HandleCopyData(reinterpret_cast<const Platform::tCopyData*>(lParam));
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_F11)
            ToggleConsole();
        if (!m_pRenderer)
            m_MainWindow.Invalidate();
        break;
    case WM_CHAR:
        if (IsConsoleVisible())
            ConsoleChar(static_cast<uint32_t>(wParam));
        break;
    case WM_SYSCHAR:
        if (wParam == 13 && m_pRenderer)
        {
            ToggleFullscreen();
            if (m_CursorClip.Width())
            {
                tRect clip{0, 0, m_CursorClip.Width(), m_CursorClip.Height()};
                ClipCursorToClient(clip);
            }
        }
        return 0;
    case WM_GETICON:
        return 0;
    default:
        break;
    }
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

void CXFrameApp::SetDisplayMode(int width, int height, int depth)
{
    if (m_pRenderer && m_pRenderer->IsFullscreen())
    {
        tDisplayMode mode;
        mode.Width = width;
        mode.Height = height;
        mode.Format = depth >= 1 && depth <= 32 ? Graphic::FormatFromDepth(depth) : 0;
        mode.Fullscreen = true;
        m_pRenderer->SwitchMode(mode);
    }
    else
        PlaceWindow(width, height);
    m_RenderFrame.Width = width;
    m_RenderFrame.Height = height;
}

void CXFrameApp::ToggleFullscreen()
{
    if (!m_pRenderer)
        return;
    // Leaving the window: its size is what coming back (or the next start) restores.
    RememberWindowSize();
    tXFrameEvent before;
    before.Type = FrameBeforeModeSwitch;
    SendEvent(before);
    tDisplayMode mode;
    mode.Width = m_pRenderer->Width();
    mode.Height = m_pRenderer->Height();
    mode.Format = m_pRenderer->PixelFormat();
    mode.Fullscreen = !m_pRenderer->IsFullscreen();
    if (m_pRenderer->SwitchMode(mode))
    {
        if (!m_pRenderer->IsFullscreen())
            SetDisplayMode(m_pRenderer->Width(), m_pRenderer->Height(),
                           Graphic::BitsPerPixel(m_pRenderer->PixelFormat()));
        tXFrameEvent after;
        after.Type = FrameAfterModeSwitch;
        SendEvent(after);
    }
    m_RenderFrame.Fullscreen = m_pRenderer->IsFullscreen();
}

void CXFrameApp::ClipCursorToClient(const tRect& rect)
{
    m_CursorClip = rect;
    if (rect.Width() == 0)
    {
        Platform::ClipCursor(nullptr);
        return;
    }
    int x = 0, y = 0;
    Platform::ClientToScreen(m_MainWindow.m_hWnd, x, y);
    m_CursorClip.Left += x;
    m_CursorClip.Right += x;
    m_CursorClip.Top += y;
    m_CursorClip.Bottom += y;
    Platform::tScreenRect screen{m_CursorClip.Left, m_CursorClip.Top, m_CursorClip.Right,
                                 m_CursorClip.Bottom};
    Platform::ClipCursor(&screen);
}

void CXFrameApp::DrawCursor(int x, int y)
{
    if (!m_CursorVisible || !m_SoftwareCursor || !m_pRenderer || m_CursorImage.IsEmpty())
        return;
    int format = m_CursorImage.Texture ? m_CursorImage.Texture->Format : 0;
    if (format == Graphic::A1R5G5B5 || format == Graphic::A8R8G8B8 || format == Graphic::A8 ||
        format == Graphic::A4R4G4B4)
        m_pRenderer->SetDrawMode(3);
    m_pRenderer->DrawSection(x - m_CursorHotSpotX, y - m_CursorHotSpotY, m_CursorImage, m_CursorColor, -1, -1,
                             -1, -1);
}
} // namespace Brellik::Gamebase
