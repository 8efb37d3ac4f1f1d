// Win32 backend of the windows: one registered window class whose procedure hands
// every message to the procedure the engine gave CreateWindow. A WindowHandle is
// the HWND. Messages from outside ("[set]" and the like) arrive as the system's own
// WM_COPYDATA; a sender finds the window by its title.
//
// The renderer draws with SDL into this window: GetNativeWindow wraps it with
// SDL_CreateWindowFrom once. SDL then sees the messages first and passes them on;
// its own event queue is not read on this backend, so events are dropped at once
// (window events only after its renderers have seen them).
#include "platform/win32/Win32Api.h"

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/win32/Win32Internal.h"

#ifdef VANTOR_HAVE_SDL2
#include <SDL.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

// The engine's copy-data record is the system's, field for field.
static_assert(sizeof(Platform::tCopyData) == sizeof(COPYDATASTRUCT));
static_assert(offsetof(Platform::tCopyData, Data) == offsetof(COPYDATASTRUCT, dwData));
static_assert(offsetof(Platform::tCopyData, cbData) == offsetof(COPYDATASTRUCT, cbData));
static_assert(offsetof(Platform::tCopyData, lpData) == offsetof(COPYDATASTRUCT, lpData));
static_assert(offsetof(Platform::tCreateStruct, lpCreateParams) == offsetof(CREATESTRUCTW, lpCreateParams));

namespace Platform
{
namespace
{
// Resizable like the POSIX window; the renderer letterboxes the picture.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;

// Handle is the HWND, set when the system creates the window; Native, the
// SDL_Window*, is made on first request.
struct tWindowRecord : Backend::tWindowRecord
{
    bool IsOpen() const override { return Handle != nullptr; }
    HWND Hwnd() const { return static_cast<HWND>(Handle); }

    void* CreateParam = nullptr;
    // Set by CreateWindow while the system creates the window: true once WM_NCDESTROY
    // has freed the record (creation refused after WM_NCCREATE).
    bool* Forgotten = nullptr;
    int PictureWidth = 0; // the letterboxed picture pointer messages are mapped into
    int PictureHeight = 0;
};

tWindowRecord* Find(WindowHandle window)
{
    return static_cast<tWindowRecord*>(Backend::FindRecord(window));
}

void Forget(tWindowRecord* record)
{
#ifdef VANTOR_HAVE_SDL2
    if (record->Native)
        SDL_DestroyWindow(static_cast<SDL_Window*>(record->Native));
#endif
    if (record->Forgotten)
        *record->Forgotten = true;
    Backend::ForgetRecord(record);
}

// Pointer messages whose lParam holds a client position (the wheel's holds a screen one).
bool CarriesClientPoint(UINT message)
{
    return (message >= 0x0200 && message <= 0x0209) || (message >= 0x020B && message <= 0x020D);
}

// Window pixels to picture pixels, with the letterbox the renderer draws: the
// largest scale that fits, the picture centred on the other axis.
::LPARAM ToPicture(HWND hwnd, const tWindowRecord& record, ::LPARAM lParam)
{
    RECT client{};
    if (!GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0)
        return lParam;
    const double w = record.PictureWidth, h = record.PictureHeight;
    const double cw = client.right, ch = client.bottom;
    double scale = cw / w, left = 0, top = 0;
    if (w / h > cw / ch)
        top = std::floor((ch - std::floor(h * scale)) / 2);
    else
    {
        scale = ch / h;
        left = std::floor((cw - std::floor(w * scale)) / 2);
    }
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    const auto px = static_cast<uint16_t>(static_cast<int>((x - left) / scale));
    const auto py = static_cast<uint16_t>(static_cast<int>((y - top) / scale));
    return static_cast<::LPARAM>(px | (static_cast<uint32_t>(py) << 16));
}

// The system's own types: on 32-bit Windows its LRESULT and LPARAM are long, the
// platform's intptr_t is int there.
::LRESULT CALLBACK EngineWindowProc(HWND hwnd, UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* record = static_cast<tWindowRecord*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        record->Handle = hwnd;
        tCreateStruct engineCreate;
        engineCreate.lpCreateParams = record->CreateParam;
        record->Proc(hwnd, WM_NCCREATE, wParam, reinterpret_cast<LPARAM>(&engineCreate));
        // The system's own part (the caption) must run, whatever the engine answered.
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* record = reinterpret_cast<tWindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!record || !record->Proc)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        Forget(record);
        return result;
    }
    if (record->PictureWidth > 0 && record->PictureHeight > 0 && CarriesClientPoint(message))
        lParam = ToPicture(hwnd, *record, lParam);
    LRESULT result = record->Proc(hwnd, message, wParam, lParam);
    // The engine paints with the renderer, not with BeginPaint: the area counts as
    // painted once the procedure has seen the message, or WM_PAINT would repeat.
    if (message == WM_PAINT)
        ValidateRect(hwnd, nullptr);
    return result;
}

RECT WindowRectForClient(int x, int y, int clientWidth, int clientHeight)
{
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, kWindowStyle, FALSE, kWindowExStyle);
    return RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
}

// A moved or resized window lies wholly on a screen: a size kept from a larger
// screen or from a maximised window (whose frame hangs over the screen's edges)
// would otherwise open with its title bar or its bottom out of reach. The window
// keeps to the work area of the monitor it covers most, smaller if it must be.
RECT FitOnScreen(const RECT& want)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromRect(&want, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return want;
    const RECT& work = info.rcWork;
    const LONG width = std::min(want.right - want.left, work.right - work.left);
    const LONG height = std::min(want.bottom - want.top, work.bottom - work.top);
    const LONG left = std::clamp(want.left, work.left, work.right - width);
    const LONG top = std::clamp(want.top, work.top, work.bottom - height);
    return RECT{left, top, left + width, top + height};
}

#ifdef VANTOR_HAVE_SDL2
// SDL's queue is never read here, but its renderers follow the window's size only
// through an event watcher, which runs after this filter: window events pass it
// (a full-screen switch or a maximised window would otherwise keep a back buffer
// of the old size, drawn cropped and enlarged, or black with the software
// renderer), and the ones queued before are dropped, so at most one waits.
int DropEvent(void*, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT)
        return 0;
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return 1;
}
#endif
} // namespace

const wchar_t* Win32::WindowClassName()
{
    return L"VantorWindow";
}

bool Win32::RegisterWindowClass()
{
    static ATOM atom = []
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &EngineWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        wc.lpszClassName = WindowClassName();
        return RegisterClassExW(&wc);
    }();
    return atom != 0;
}

bool InitVideo()
{
#ifdef VANTOR_HAVE_SDL2
    // SDL only draws here and must never run a message loop of its own: that one
    // would eat the engine's thread messages and WM_QUIT.
    static const bool sdlVideo = []
    {
        SDL_SetHint(SDL_HINT_WINDOWS_ENABLE_MESSAGELOOP, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_SetEventFilter(&DropEvent, nullptr);
        return true;
    }();
    (void)sdlVideo;
#endif
    return Win32::RegisterWindowClass();
}

void GetScreenSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

WindowHandle CreateWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                          tWindowProc proc, void* createParam)
{
    if (!title || !proc || clientWidth <= 0 || clientHeight <= 0 || !InitVideo())
        return nullptr;
    auto owned = std::make_unique<tWindowRecord>();
    tWindowRecord* record = owned.get();
    record->Proc = proc;
    record->CreateParam = createParam;
    record->Title = title;
    Backend::Windows().push_back(std::move(owned));
    RECT rect = WindowRectForClient(x, y, clientWidth, clientHeight);
    bool forgotten = false;
    record->Forgotten = &forgotten;
    HWND hwnd = CreateWindowExW(kWindowExStyle, Win32::WindowClassName(), Win32::Widen(title).c_str(),
                                kWindowStyle, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleW(nullptr), record);
    // A procedure that refuses WM_CREATE has the window destroyed before the call
    // returns: WM_NCDESTROY has freed the record then, and it must not be touched.
    if (forgotten)
        return nullptr;
    record->Forgotten = nullptr;
    if (!hwnd)
    {
        Forget(record);
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    return hwnd;
}

void DestroyWindow(WindowHandle window)
{
    if (Find(window) && ::IsWindow(static_cast<HWND>(window)))
        ::DestroyWindow(static_cast<HWND>(window));
}

bool IsWindow(WindowHandle window)
{
    return Find(window) && ::IsWindow(static_cast<HWND>(window));
}

LRESULT Backend::Deliver(Backend::tWindowRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(static_cast<HWND>(record.Handle), message, wParam, lParam);
}

bool Backend::ClientSize(Backend::tWindowRecord& record, int& width, int& height)
{
    RECT rect;
    if (!GetClientRect(static_cast<HWND>(record.Handle), &rect))
        return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

bool Backend::WindowPosition(Backend::tWindowRecord& record, int& x, int& y)
{
    RECT rect;
    if (!GetWindowRect(static_cast<HWND>(record.Handle), &rect))
        return false;
    x = rect.left;
    y = rect.top;
    return true;
}

bool Backend::MoveWindow(Backend::tWindowRecord& record, int x, int y, int clientWidth, int clientHeight)
{
    HWND hwnd = static_cast<HWND>(record.Handle);
    RECT want = FitOnScreen(WindowRectForClient(x, y, clientWidth, clientHeight));
    RECT now;
    GetWindowRect(hwnd, &now);
    if (EqualRect(&want, &now))
        return true;
    return SetWindowPos(hwnd, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                        SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool ClientToScreen(WindowHandle window, int& x, int& y)
{
    POINT point{x, y};
    if (!Find(window) || !::ClientToScreen(static_cast<HWND>(window), &point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

void InvalidateWindow(WindowHandle window)
{
    if (Find(window))
        InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
}

void ValidateWindow(WindowHandle window)
{
    if (Find(window))
        ValidateRect(static_cast<HWND>(window), nullptr);
}

void SetCursorVisible(bool visible)
{
    // The system keeps a display count; move it to the edge between shown and hidden.
    if (visible)
    {
        while (ShowCursor(TRUE) < 0)
        {
        }
    }
    else
    {
        while (ShowCursor(FALSE) >= 0)
        {
        }
    }
}

void ClipCursor(const tScreenRect* rect)
{
    if (!rect || rect->Right <= rect->Left || rect->Bottom <= rect->Top)
    {
        ::ClipCursor(nullptr);
        return;
    }
    RECT area{rect->Left, rect->Top, rect->Right, rect->Bottom};
    ::ClipCursor(&area);
}

void SetPictureSize(WindowHandle window, int width, int height)
{
    if (tWindowRecord* record = Find(window))
    {
        const bool valid = width > 0 && height > 0;
        record->PictureWidth = valid ? width : 0;
        record->PictureHeight = valid ? height : 0;
    }
}

int DisplayRefreshRate(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    if (!record)
        return 0;
    HDC dc = GetDC(record->Hwnd());
    if (!dc)
        return 0;
    const int rate = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(record->Hwnd(), dc);
    return rate > 1 ? rate : 0; // 0 and 1 stand for the hardware's default
}

void* GetNativeWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    if (!record)
        return nullptr;
#ifdef VANTOR_HAVE_SDL2
    if (!record->Native && SDL_WasInit(SDL_INIT_VIDEO))
        record->Native = SDL_CreateWindowFrom(record->Hwnd());
#endif
    return record->Native;
}

std::string WindowListenerName(const char* title)
{
    // Senders find the window by its title itself.
    return title ? title : "";
}

LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(static_cast<HWND>(window), message, wParam, lParam);
}
} // namespace Platform
