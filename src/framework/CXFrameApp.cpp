// CXFrameApp: construction and the services it registers, the console's hooks, the
// frame's own events. The run is in CXFrameAppMainLoop.cpp, the main window in
// CXFrameAppWindow.cpp, the settings and command line in FrameworkSettings.cpp.
#include "framework/CXFrameApp.h"

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/CXFrameAppShared.h"
#include "graphics/ImageFormatManager.h"
#include "gui/GUIComponentDisplayer.h"
#include "interfaces/XRenderer.h"
#include "platform/Window.h"

namespace Brellik::Gamebase
{
CXFrameApp* FrameShared::mainApp = nullptr;
using FrameShared::mainApp;

namespace
{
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
} // namespace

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

// ---- events ------------------------------------------------------------------

bool CXFrameApp::ProcessEvent(const tXFrameEvent& event)
{
    switch (event.Type)
    {
    case FrameRendererChanged:
    case FrameWindowResized:
        if (event.Type == FrameRendererChanged)
            m_PacerRate = -1; // the new renderer is asked for vertical sync on its first frame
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

} // namespace Brellik::Gamebase
