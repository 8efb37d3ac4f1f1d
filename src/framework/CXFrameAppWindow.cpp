// CXFrameApp's main window: its procedure, size and place, display modes and the cursor.
#include "framework/CXFrameApp.h"

#include "assets/DataFileAssets.h"
#include "core/Log.h"
#include "framework/CXFrameAppShared.h"
#include "graphics/ImageData.h"
#include "gui/GUIComponentDisplayer.h"
#include "interfaces/XInput.h"
#include "interfaces/XRenderer.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <cstdlib>
#include <cstring>

namespace Brellik::Gamebase
{
namespace
{
// Client size of a newly created main window.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

// Keeps the low 16 bits: 0x00020001 gives 1.
int LowWord(uintptr_t value)
{
    return static_cast<int>(value & 0xFFFF);
}
} // namespace

using FrameShared::mainApp;

// ---- main window -----------------------------------------------------------------

Platform::LRESULT CXFrameApp::ClassWindowProc(Platform::WindowHandle window, uint32_t message,
                                              Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    // WM_NCCREATE carries the application pointer passed to CreateWindow, and it is kept in the
    // window's user data for every later message. Messages before that point, or with no
    // application, go to the default procedure. Once handlers exist, they get the message;
    // CreateMainWindow adds MainAppHandler, which forwards to WindowProc.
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
    // The window is centred on the screen: 1920x1080 gives x 560, y 240. A screen no larger than
    // the client gives 0. Data file assets load even if the window could not be made.
    mainApp = this;
    int screenWidth = 0, screenHeight = 0;
    Platform::GetScreenSize(screenWidth, screenHeight);
    int x = screenWidth > kClientWidth ? (screenWidth - kClientWidth) / 2 : 0;
    int y = screenHeight > kClientHeight ? (screenHeight - kClientHeight) / 2 : 0;
    Platform::WindowHandle window = Platform::CreateWindow(m_WindowTitle.c_str(), x, y, kClientWidth, kClientHeight,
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
    // The renderer is reset and the console font dropped, so it is made again for the new size.
    // The frame size is then taken from the renderer before the size event and FrameWindowResized
    // go out.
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
    // Only a windowed size is kept. A zero or failed client-size read leaves the stored size
    // unchanged.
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
    // The stored size is passed on, though PlaceWindow prefers the player's window size when one
    // is set.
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
    // Centred: a 1024x768 window on 1920x1080 goes to 448,156. A window larger than the screen
    // gets a negative position.
    Platform::SetWindowPosition(m_MainWindow.m_hWnd, (screenWidth - width) / 2, (screenHeight - height) / 2,
                                width, height);
}

void CXFrameApp::HandleCopyData(const Platform::tCopyData* data)
{
    // Accepts "[set]name=value". "[set]fps=60" with cbData 12 calls SetValue("fps", "60"). Only
    // the first '=' splits, so the value may itself contain '='.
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
    // PostQuitMessage makes MainLoop's GetMessage return 0. The handles are cleared so ShutDown
    // and the paths that follow skip the destroyed window.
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
        // A nonzero low word means activation. The clip is rebuilt from its width and height at
        // the client origin, because m_CursorClip holds screen coordinates and Width and Height
        // survive that shift. On deactivation the cursor is freed.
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
        // With a renderer, the background is reported as erased, so the platform does not fill
        // over the rendered picture.
        if (m_pRenderer)
            return 1;
        break;
    case WM_SETCURSOR:
        // Only over the client area is the system cursor hidden, when the cursor is meant to be
        // hidden or is drawn in software.
        if (LowWord(static_cast<uintptr_t>(lParam)) == static_cast<int>(Platform::HTCLIENT))
        {
            Platform::SetCursorVisible(m_CursorVisible && !m_SoftwareCursor);
            return 1;
        }
        break;
    case WM_MOUSEMOVE:
        // The 16-bit signed casts make positions left of or above the client area come out
        // negative.
        m_MouseX = static_cast<int16_t>(lParam & 0xFFFF);
        m_MouseY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        break;
    case WM_COPYDATA:
        // Reports the message handled even when HandleCopyData ignored it.
        HandleCopyData(reinterpret_cast<const Platform::tCopyData*>(lParam));
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_F11)
            ToggleConsole();
        // Without a renderer, the window is invalidated so WM_PAINT runs after the key.
        if (!m_pRenderer)
            m_MainWindow.Invalidate();
        break;
    case WM_CHAR:
        if (IsConsoleVisible())
            ConsoleChar(static_cast<uint32_t>(wParam));
        break;
    case WM_SYSCHAR:
        // Character 13 with the system key is Alt+Enter. Every system character returns 0, so none
        // reaches the default procedure.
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
        // A depth outside 1 to 32 yields format 0. The render frame size is recorded whether or
        // not the switch succeeds.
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
    // FrameAfterModeSwitch is sent only when the switch succeeds. Returning to a window re-places
    // it through SetDisplayMode. The fullscreen flag follows the renderer either way.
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
    // The rectangle is given in client coordinates and stored shifted to screen coordinates. A
    // client rectangle of 0,0,800,600 with the client at 100,50 becomes 100,50,900,650. A zero
    // width frees the cursor.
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
    // Only a visible software cursor with an image is drawn. Alpha-carrying formats switch to draw
    // mode 3 first.
    if (!m_CursorVisible || !m_SoftwareCursor || !m_pRenderer || m_CursorImage.IsEmpty())
        return;
    int format = m_CursorImage.Texture ? m_CursorImage.Texture->Format : 0;
    if (format == Graphic::A1R5G5B5 || format == Graphic::A8R8G8B8 || format == Graphic::A8 ||
        format == Graphic::A4R4G4B4)
        m_pRenderer->SetDrawMode(3);
    // The hot spot is subtracted: mouse 100,100 with hot spot 4,2 draws at 96,98.
    m_pRenderer->DrawSection(x - m_CursorHotSpotX, y - m_CursorHotSpotY, m_CursorImage, m_CursorColor, -1, -1,
                             -1, -1);
}
} // namespace Brellik::Gamebase
