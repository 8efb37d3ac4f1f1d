// Windows over SDL. A WindowHandle is the address of the record below; the records
// live in one process-wide list so that handles from outside can be checked.
#include "platform/Window.h"

#include "platform/LocalSocket.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/posix/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform
{
namespace
{
// Each record is owned by the list from Windows(). Its own address is the WindowHandle, so a
// handle stays valid until DestroyWindow erases the record.
struct tWindowRecord
{
    // Null once DestroyWindow has begun; every test for an open window below checks this field.
    SDL_Window* Native = nullptr;
    tWindowProc Proc = nullptr;
    void* UserData = nullptr;
    std::string Title;
    // Set by CreateWindow and InvalidateWindow. Cleared by ValidateWindow and when
    // TakePendingPaint hands the window out.
    bool PaintPending = false;
    // Listens on the socket named after the title; PollListeners turns what it receives into
    // WM_COPYDATA.
    LocalListener Listener;
};

std::vector<std::unique_ptr<tWindowRecord>>& Windows()
{
    static std::vector<std::unique_ptr<tWindowRecord>> windows;
    return windows;
}

// Checks a handle from outside by comparing addresses only, never dereferencing it, so a stale or
// foreign pointer yields null.
tWindowRecord* Find(WindowHandle window)
{
    if (!window)
        return nullptr;
    for (auto& record : Windows())
        if (record.get() == window)
            return record.get();
    return nullptr;
}

// Shared by InitVideo, EventsReady and SetCursorVisible. A failure sticks, so later calls do not
// retry SDL.
int videoState = 0; // 0 not tried, 1 running, -1 failed
} // namespace

// The first call decides. It starts the event subsystem together with video, and later calls only
// read videoState.
bool InitVideo()
{
    if (videoState == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            videoState = 1;
        else
        {
            videoState = -1;
            Report(ReportLevel::Error, "Window::InitVideo SDL video failed: %s", SDL_GetError());
        }
    }
    return videoState == 1;
}

// Events also count as ready without video when the SDL events subsystem has been started by
// another call.
bool Detail::EventsReady()
{
    return videoState == 1 || SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

// Asks for display 0. Both outputs are zeroed first, so a failure leaves 0 × 0.
void GetScreenSize(int& width, int& height)
{
    width = height = 0;
    SDL_DisplayMode mode;
    if (InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        width = mode.w;
        height = mode.h;
    }
}

WindowHandle CreateWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                          tWindowProc proc, void* createParam)
{
    // A missing title or procedure, a non-positive size or missing video ends the call before
    // anything is created.
    if (!title || !proc || clientWidth <= 0 || clientHeight <= 0 || !InitVideo())
        return nullptr;
    // The player may resize the window; the renderer letterboxes its picture in it.
    SDL_Window* native =
        SDL_CreateWindow(title, x, y, clientWidth, clientHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!native)
    {
        Report(ReportLevel::Error, "Window::CreateWindow %s", SDL_GetError());
        return nullptr;
    }
    // The record joins the list before WM_NCCREATE, so the procedure can already use this handle
    // with SetWindowUserData and SendMessage.
    auto record = std::make_unique<tWindowRecord>();
    record->Native = native;
    record->Proc = proc;
    record->Title = title;
    tWindowRecord* window = record.get();
    Windows().push_back(std::move(record));

    tCreateStruct create;
    create.lpCreateParams = createParam;
    // &create is valid only for the duration of this call.
    proc(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));

    // A second game of the same user keeps the socket of the first; this one then
    // simply hears nothing from outside.
    std::string name = WindowListenerName(title);
    // A failed listener is only a warning; the window is still returned.
    if (!window->Listener.Open(name.c_str()))
        Report(ReportLevel::Warning, "Window::CreateWindow no local listener \"%s\": %s", name.c_str(),
               window->Listener.LastError().c_str());

    // A new visible window is the active one.
    PostMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
    // Asks for a first paint of the new window.
    window->PaintPending = true;
    return window;
}

void DestroyWindow(WindowHandle window)
{
    // Order matters here. Native is cleared first, so a re-entrant DestroyWindow stops at the
    // check. The procedure then gets WM_DESTROY while the record and its user data still exist.
    // Only after that are the listener, the SDL window and the record freed.
    tWindowRecord* record = Find(window);
    if (!record || !record->Native)
        return;
    SDL_Window* native = record->Native;
    record->Native = nullptr; // a second DestroyWindow from WM_DESTROY does nothing
    if (record->Proc)
        record->Proc(window, WM_DESTROY, 0, 0);
    record->Listener.Close();
    SDL_DestroyWindow(native);
    // After this erase the handle no longer passes Find.
    auto& windows = Windows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const std::unique_ptr<tWindowRecord>& r) { return r.get() == record; }),
                  windows.end());
}

// A record whose Native is null is being destroyed and counts as gone.
bool IsWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    return record && record->Native;
}

void SetWindowUserData(WindowHandle window, void* data)
{
    if (tWindowRecord* record = Find(window))
        record->UserData = data;
}

void* GetWindowUserData(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    return record ? record->UserData : nullptr;
}

LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    tWindowRecord* record = Find(window);
    if (!record || !record->Proc)
        return 0;
    // A direct call, not a queued one, so messages sent from inside the procedure nest.
    return record->Proc(window, message, wParam, lParam);
}

bool GetClientSize(WindowHandle window, int& width, int& height)
{
    tWindowRecord* record = Find(window);
    if (!record || !record->Native)
        return false;
    SDL_GetWindowSize(record->Native, &width, &height);
    return true;
}

bool GetWindowPosition(WindowHandle window, int& x, int& y)
{
    tWindowRecord* record = Find(window);
    if (!record || !record->Native)
        return false;
    SDL_GetWindowPosition(record->Native, &x, &y);
    return true;
}

bool SetWindowPosition(WindowHandle window, int x, int y, int clientWidth, int clientHeight)
{
    tWindowRecord* record = Find(window);
    if (!record || !record->Native || clientWidth <= 0 || clientHeight <= 0)
        return false;
    // Reads the current geometry and calls SDL only for what differs, with the size set before the
    // position.
    int oldX = 0, oldY = 0, oldW = 0, oldH = 0;
    SDL_GetWindowPosition(record->Native, &oldX, &oldY);
    SDL_GetWindowSize(record->Native, &oldW, &oldH);
    if (oldW != clientWidth || oldH != clientHeight)
        SDL_SetWindowSize(record->Native, clientWidth, clientHeight);
    if (oldX != x || oldY != y)
        SDL_SetWindowPosition(record->Native, x, y);
    return true;
}

// Adds the window origin, and x and y change only on success. For example, (10, 20) in a window at
// (100, 50) becomes (110, 70).
bool ClientToScreen(WindowHandle window, int& x, int& y)
{
    int left = 0, top = 0;
    if (!GetWindowPosition(window, left, top))
        return false;
    x += left;
    y += top;
    return true;
}

void InvalidateWindow(WindowHandle window)
{
    if (tWindowRecord* record = Find(window))
        record->PaintPending = true;
}

void ValidateWindow(WindowHandle window)
{
    if (tWindowRecord* record = Find(window))
        record->PaintPending = false;
}

void SetCursorVisible(bool visible)
{
    // Without running video the call does nothing.
    if (videoState == 1)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Applies the same screen rectangle to every open window, converted into that window's
// coordinates. A null or empty rectangle (right ≤ left or bottom ≤ top) releases the pointer. For
// example, 100,100–740,580 on a window at (100, 80) gives x 0, y 20, 640 × 480.
void ClipCursor(const tScreenRect* rect)
{
    for (auto& record : Windows())
    {
        if (!record->Native)
            continue;
        if (!rect || rect->Right <= rect->Left || rect->Bottom <= rect->Top)
        {
            SDL_SetWindowMouseRect(record->Native, nullptr);
            continue;
        }
        int left = 0, top = 0;
        SDL_GetWindowPosition(record->Native, &left, &top);
        SDL_Rect area{rect->Left - left, rect->Top - top, rect->Right - rect->Left, rect->Bottom - rect->Top};
        SDL_SetWindowMouseRect(record->Native, &area);
    }
}

void SetPictureSize(WindowHandle, int, int)
{
    // SDL's renderer maps pointer events into its logical size already.
}

void* GetNativeWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    return record ? record->Native : nullptr;
}

// A destroyed record has a null Native, so only open windows can match.
WindowHandle FindWindowByNative(void* nativeWindow)
{
    if (!nativeWindow)
        return nullptr;
    for (auto& record : Windows())
        if (record->Native == nativeWindow)
            return record.get();
    return nullptr;
}

// Gives the first open record with exactly this title, in the order the windows were created.
WindowHandle FindWindow(const char* title)
{
    if (!title)
        return nullptr;
    for (auto& record : Windows())
        if (record->Native && record->Title == title)
            return record.get();
    return nullptr;
}

std::string WindowListenerName(const char* title)
{
    // Socket names may not hold "/"; titles rarely do.
    std::string name = title ? title : "";
    // For example, "a/b" becomes "a_b", so two titles that differ only there share one socket
    // name.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// Only WM_CLOSE does anything here: it destroys the window, whose procedure then gets WM_DESTROY.
// Every message gives 0.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

namespace Detail
{
// Returns the number of messages handled across all listeners; a negative count from Poll is not
// added.
int PollListeners()
{
    int handled = 0;
    // Copy: a handler may create or destroy windows.
    std::vector<tWindowRecord*> open;
    for (auto& record : Windows())
        if (record->Native && record->Listener.IsOpen())
            open.push_back(record.get());
    for (tWindowRecord* record : open)
    {
        // Skips a window that an earlier handler in this loop destroyed. Find compares addresses
        // only, so the stale pointer is not dereferenced first.
        if (!Find(record))
            continue;
        int count = record->Listener.Poll(0,
                                          [record](intptr_t tag, const void* data, size_t size) -> intptr_t
                                          {
                                              // copy is valid only during this SendMessage call.
                                              tCopyData copy;
                                              copy.Data = static_cast<uintptr_t>(tag);
                                              copy.cbData = static_cast<uint32_t>(size);
                                              copy.lpData = data;
                                              return SendMessage(record, WM_COPYDATA, 0,
                                                                 reinterpret_cast<LPARAM>(&copy));
                                          });
        if (count > 0)
            handled += count;
    }
    return handled;
}

// Hands out one window per call: the first one in list order with a pending paint.
WindowHandle TakePendingPaint()
{
    for (auto& record : Windows())
        if (record->Native && record->PaintPending)
        {
            // Cleared when handed out: a procedure that paints without validating
            // must not get an endless stream of WM_PAINT.
            record->PaintPending = false;
            return record.get();
        }
    return nullptr;
}

// The first open window in list order, or null.
WindowHandle FirstWindow()
{
    for (auto& record : Windows())
        if (record->Native)
            return record.get();
    return nullptr;
}

bool HasOpenWindows()
{
    for (auto& record : Windows())
        if (record->Native)
            return true;
    return false;
}
} // namespace Detail
} // namespace Platform
